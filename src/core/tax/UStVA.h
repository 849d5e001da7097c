#pragma once
// The VAT return (Umsatzsteuer-Voranmeldung) of one book and period on the
// cash basis: the Kennzahlen from the bookings and the category
// assignment, the bookings behind each, the upload file for the tax
// portal's "Formulardaten hochladen", and the due dates.

#include "core/tax/SteuerBuchungen.h"
#include "core/tax/Zuordnung.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace zb {

class SqliteDb;
struct TFirmaRecord;

// How the cents of a base (Bemessungsgrundlage) are dropped to whole euros.
// The tax authority's field types take bases in whole euros and tax figures
// with cents (ELSTER schema types usta_DefaultKZSType vs. ...withCent, as
// mirrored in stesie/geierlein ustva.js and kivitendo's UStVA with 0 and 2
// decimals). No official text on how to drop the cents was found: open
// code either rounds (OCA l10n-germany) or cuts "in favour of the
// business". We cut toward zero: the base, and so the tax computed from
// it, is never more than the bookings hold. Change here only.
enum class TCentRegel { Abschneiden, Runden };
inline constexpr TCentRegel kBasisCentRegel = TCentRegel::Abschneiden;
// Whole euros of a base in cents under kBasisCentRegel.
qint64 BasisInEuro(qint64 cents);

struct TUStVAZeitraum {
    int jahr = 0;
    int code = 0;   // 1..12 months, 41..44 quarters
    QDate von;
    QDate bis;      // last day, included
};
// The period of a code: 1..12 a month, 41..44 a quarter of the year.
// Throws EStoreError (Invalid) for another code or a year outside
// 1900..9999 (UStVAZeitraumFehlerText).
TUStVAZeitraum UStVAZeitraumAus(int jahr, int code);
QString UStVAZeitraumFehlerText();
// "01".."12", "41".."44" as the portal writes it.
QString UStVAZeitraumText(int code);
// "Januar 2025", "1. Quartal 2025".
QString UStVAZeitraumName(const TUStVAZeitraum& z);

// One Kennzahl: bases (81, 86, 35, 41, 43, 48) in whole euros, tax figures
// (36, 66, 83) and the computed taxes in cents.
struct TUStVAPosten {
    int kz = 0;
    qint64 wert = 0;          // euros for a base, cents otherwise
    bool ganzeEuro = false;
    qint64 exakt = 0;         // cents before dropping them (bases); = wert otherwise
    std::vector<int> buchungen;   // indices into TUStVA::buchungen
};

struct TUStVA {
    TUStVAZeitraum zeitraum;
    bool berichtigt = false;                  // Kz 10
    std::vector<TSteuerBuchung> buchungen;    // the period's bookings
    std::map<int, TUStVAPosten> posten;       // every Kennzahl the period has, by number
    qint64 steuer81 = 0;                      // tax on Kz 81 as the form computes it, cents
    qint64 steuer86 = 0;
    qint64 kz83 = 0;                          // remaining payment (+) or refund (-), cents
    QStringList offeneKategorien;             // "Einnahmen: WORD" ...
    QStringList probleme;                     // bookings that could not be counted, with the reason

    // The value of a Kennzahl; 0 when the period has none.
    qint64 Kz(int kz) const;
};

// Label of a Kennzahl as the return names it; empty for unknown numbers.
QString KennzahlText(int kz);

// The German refusal for a small business's book.
QString KeineUStVAText();

// Computes the return of the book for the period. Throws EStoreError
// (Invalid) for a period code other than 01..12 / 41..44 and for a small
// business (§ 19 UStG: no return, KeineUStVAText), else the store's error.
// Unassigned categories and unreadable bookings are reported in the
// result, the figures leave them out; callers name them before they use
// the figures.
TUStVA BerechneUStVA(SqliteDb& db, const QString& buchId, int jahr, int code, bool berichtigt = false);

// The upload file: the bare Anmeldungssteuern element of the year's
// namespace in ISO-8859-15. Kennzahlen that are zero are left out, and so
// is Kz 83, which the portal computes itself. The Steuernummer is the
// company record's, in the 13-digit form of the portal (digits only; blanks
// and slashes are dropped). Throws EStoreError (Invalid) with the German
// reason when the number is missing or not of that form.
QByteArray UStVAElsterXml(const TUStVA& u, const TFirmaRecord& firma, const QDate& erstellt);

// Due date of the return of the period: the 10th day after the period's end
// (§ 18(1) UStG), one month later with Dauerfristverlängerung (§ 46 UStDV);
// a Saturday or Sunday moves to the Monday after (§ 108(3) AO; public
// holidays differ by state and are not moved).
QDate UStVAFaelligkeit(const TUStVAZeitraum& z, bool dauerfrist);

// Adds the due dates of the year's returns (per the book's VAT period) to
// the book's appointments, each once: a date whose description is already
// there is skipped. Returns the number added; none for a small business or
// a book without VAT period. One transaction; throws EStoreError.
int UStVATermineEintragen(SqliteDb& db, const QString& buchId, int jahr);
// The description of the due date, e.g. "Umsatzsteuer-Voranmeldung 1. Quartal 2025".
QString UStVATerminText(const TUStVAZeitraum& z);

} // namespace zb
