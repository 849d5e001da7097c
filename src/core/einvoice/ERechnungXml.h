#pragma once
// What the e-invoice readers share: the German read error, exact reading of
// the figures (amounts, rates, quantities, dates) and one walk through the
// XML that refuses document type declarations and entities.
//
// Used only inside src/core/einvoice; the program reads invoices through
// ERechnungLesen.h.

#include "core/einvoice/ERechnungLesen.h"
#include "core/store/StoreError.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QXmlStreamAttributes>

namespace zb {

// Most lines, allowances/charges, tax rows and notes one invoice may hold;
// far beyond any real invoice, they keep a hostile file from growing the
// lists without end.
inline constexpr int kERechnungMaxPositionen = 100000;
inline constexpr int kERechnungMaxEintraege = 10000;
// Deepest element nesting read (real invoices stay below 15).
inline constexpr int kERechnungMaxTiefe = 64;

// Throws the read error: "Die E-Rechnung "name" kann nicht gelesen werden:
// grund". Fault FileError for the file itself (missing, too large, not
// openable), Invalid for its content.
[[noreturn]] void ERechnungFehler(TStoreFault fault, const QString& anzeigeName, const QString& grund,
                                  const QString& detail = QString());

// Refusals both syntaxes share: more entries of a kind than the program
// takes, a required field missing.
[[noreturn]] void ERechnungZuViele(const QString& anzeigeName, const QString& was, int hoechstens);
void ERechnungPflicht(const QString& anzeigeName, bool fehlt, const QString& feld);

// The last step of both readers: the delivery date (BT-72) stands for the
// period when none is given, the payment terms are joined, and the fields
// EN 16931 requires are checked (BT-1, BT-2, BT-5, BT-112, BT-115).
void ERechnungAbschliessen(TERechnung& r, const QString& anzeigeName, const QDate& lieferdatum,
                           const QStringList& bedingungen, bool bruttoGelesen, bool zahlbetragGelesen);

// An xsd:decimal text ("-12.50", "+3", ".5" is not one) as an exact
// decimal with as many places as the text gives; false for anything else or
// more than 18 significant digits.
bool LeseDezimalText(QStringView text, TDezimal& out);
// An amount as cents: at most two decimal places (more are allowed only
// when they are zeros, "12.500"), at most 15 digits before the point.
// Throws Invalid naming feld (e.g. "Zahlbetrag (BT-115)") when the text is
// no such amount.
qint64 LeseCents(QStringView text, const QString& feld, const QString& anzeigeName);
// A rate in percent ("19", "7.00") as hundredths of a percent; the same
// rules as an amount, no sign.
TRate LeseSatz(QStringView text, const QString& feld, const QString& anzeigeName);
// A quantity or price as an exact decimal; throws Invalid naming feld.
TDezimal LeseDezimal(QStringView text, const QString& feld, const QString& anzeigeName);
// A date of the UBL syntax: xsd:date "YYYY-MM-DD" (a time zone after it is
// ignored). Throws Invalid naming feld when it is no valid date.
QDate LeseIsoDatum(QStringView text, const QString& feld, const QString& anzeigeName);
// A date of the CII syntax: udt:DateTimeString with format "102"
// (YYYYMMDD), the only format EN 16931 allows for these dates. Throws
// Invalid naming feld for another format or an invalid date.
QDate LeseCiiDatum(QStringView text, QStringView format, const QString& feld, const QString& anzeigeName);

// The root element of an XML document: its local name and namespace.
struct TXmlWurzel {
    QString Name;
    QString Namensraum;
};

// Reads up to the root element. Throws Invalid for a document type
// declaration, malformed XML or an empty document.
TXmlWurzel LeseXmlWurzel(const QByteArray& xml, const QString& anzeigeName);

// True when the root is one of the invoice documents the readers take.
bool IstERechnungsWurzel(const TXmlWurzel& w);

// The events of one walk through an invoice: every element below the root
// as its path of local names from the root's child down ("a/b/c"), its
// attributes and, at its end, its text (trimmed).
class TXmlEreignisse {
public:
    virtual ~TXmlEreignisse() = default;
    virtual void Anfang(QStringView pfad, const QXmlStreamAttributes& attribute) = 0;
    virtual void Ende(QStringView pfad, const QString& text, const QXmlStreamAttributes& attribute) = 0;
};

// Walks the whole document. Throws Invalid for a document type declaration,
// an entity reference, nesting deeper than kERechnungMaxTiefe and
// malformed XML (naming the line).
void LaufeXml(const QByteArray& xml, const QString& anzeigeName, TXmlEreignisse& ereignisse);

// The syntax readers; the root has been checked by the caller.
TERechnung LeseUblRechnung(const QByteArray& xml, const QString& anzeigeName, bool gutschrift);
TERechnung LeseCiiRechnung(const QByteArray& xml, const QString& anzeigeName);

// The limits of the child process that reads a PDF (see ERechnungPdf.cpp).
struct TPdfGrenzen {
    quint64 SpeicherBytes = 1024ULL * 1024 * 1024;   // address space beyond what is mapped at the start
    int CpuSekunden = 20;
    int WartezeitMs = 60000;                          // the parent waits no longer for an answer
};

// The invoice XML a ZUGFeRD/Factur-X PDF carries; throws when there is none.
QByteArray ERechnungXmlAusPdf(const QByteArray& pdf, const QString& anzeigeName,
                              const TPdfGrenzen& grenzen = TPdfGrenzen());

// Strings compared in the readers.
inline bool Ist(QStringView a, const char* b) { return a == QLatin1String(b); }

} // namespace zb
