/*
 * Reads a camt.053 statement with a streaming XML reader, keeping the path of open elements as a
 * list of names. Inside an <Ntry>, each closing element hands its text to Feld under its path
 * relative to the entry, which fills a TEintrag. When the <Ntry> itself closes, a booked entry is
 * checked and turned into a TKontoumsatz appended to the statement, and any other entry is only
 * counted. Outside entries, the first account identifier found becomes the statement's account.
 * Every problem throws through Fehler, and KontoauszugReferenzenSetzen runs only once the whole
 * statement has been read.
 */
#include "core/bank/Camt053.h"

#include "core/bank/BankBetrag.h"
#include "core/store/StoreError.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace zb {

namespace {

// Statements hold a few entries a day; this is far beyond any real one and
// keeps a hostile file from growing the list without end.
constexpr int kHoechstensUmsaetze = 200000;

// Never returns: it always throws EStoreError of kind Other, with the shown name and reason in the
// message and any technical text as detail.
[[noreturn]] void Fehler(const QString& anzeigeName, const QString& grund, const QString& detail = QString())
{
    throw EStoreError(TStoreFault::Other,
                      QStringLiteral("Der Kontoauszug \"%1\" kann nicht gelesen werden: %2").arg(anzeigeName, grund),
                      detail);
}

// Only the first ten characters count, so a date with a time yields its date part; empty or
// unreadable text gives an invalid QDate, which the caller checks.
QDate LeseDatum(const QString& text)
{
    // <Dt>2026-03-31</Dt> or <DtTm>2026-03-31T10:15:00+01:00</DtTm>
    return QDate::fromString(text.left(10), Qt::ISODate);
}

// What one <Ntry> holds while it is read. Paths are relative to the entry.
struct TEintrag {
    // Kept as raw text while the entry is open and converted only when it closes.
    QString betrag, waehrung, richtung, status, buchung, valuta, referenz, zusatz;
    bool storno = false;
    QString schuldnerName, glaeubigerName, schuldnerIban, glaeubigerIban, endToEnd, bankText;
    QStringList zweck;
    // Number of <TxDtls> opened so far in this entry; it is 1 while the first transaction's fields
    // close.
    int transaktionen = 0;
};

// pfad is relative to the entry and joined by '/', such as "NtryDtls/TxDtls/RmtInf/Ustrd"; paths
// not listed are ignored. A later element overwrites an earlier one, except bankText and the
// entry-level reference, which keep their first value.
void Feld(TEintrag& e, const QString& pfad, const QString& text)
{
    // Only the first transaction of a batch entry names the party; the
    // purpose lines of all of them are kept.
    const bool ersteTx = e.transaktionen <= 1;
    // For the status, the empty-text check matters: in <Sts><Cd>BOOK</Cd></Sts> the outer Sts
    // closes with only whitespace, which would otherwise wipe the code just read.
    if (pfad == QLatin1String("Amt"))
        e.betrag = text;
    else if (pfad == QLatin1String("CdtDbtInd"))
        e.richtung = text;
    else if (pfad == QLatin1String("RvslInd"))
        e.storno = text == QLatin1String("true") || text == QLatin1String("1");
    else if ((pfad == QLatin1String("Sts") || pfad == QLatin1String("Sts/Cd") || pfad == QLatin1String("Sts/Prtry"))
             && !text.trimmed().isEmpty())
        // Up to version .07 the status is the element's text; from .08 on
        // it is a code inside it, and the element itself holds no text.
        e.status = text.trimmed();
    else if (pfad == QLatin1String("BookgDt/Dt") || pfad == QLatin1String("BookgDt/DtTm"))
        e.buchung = text;
    else if (pfad == QLatin1String("ValDt/Dt") || pfad == QLatin1String("ValDt/DtTm"))
        e.valuta = text;
    else if (pfad == QLatin1String("AcctSvcrRef"))
        e.referenz = text;
    else if (pfad == QLatin1String("AddtlNtryInf"))
        e.zusatz = text;
    else if (pfad == QLatin1String("BkTxCd/Prtry/Cd") && e.bankText.isEmpty())
        e.bankText = text;
    else if (pfad.startsWith(QLatin1String("NtryDtls/TxDtls/"))) {
        // 16 is the length of "NtryDtls/TxDtls/", so rest is the path inside one transaction.
        const QStringView rest = QStringView(pfad).mid(16);
        // Purpose lines are checked before the first-transaction test, so those of every
        // transaction in a batch are collected.
        if (rest == QLatin1String("RmtInf/Ustrd"))
            e.zweck << text.trimmed();
        else if (!ersteTx)
            return;
        else if (rest == QLatin1String("RltdPties/Dbtr/Nm") || rest == QLatin1String("RltdPties/Dbtr/Pty/Nm"))
            e.schuldnerName = text.trimmed();
        else if (rest == QLatin1String("RltdPties/Cdtr/Nm") || rest == QLatin1String("RltdPties/Cdtr/Pty/Nm"))
            e.glaeubigerName = text.trimmed();
        else if (rest == QLatin1String("RltdPties/DbtrAcct/Id/IBAN"))
            e.schuldnerIban = text.trimmed();
        else if (rest == QLatin1String("RltdPties/CdtrAcct/Id/IBAN"))
            e.glaeubigerIban = text.trimmed();
        else if (rest == QLatin1String("Refs/EndToEndId"))
            e.endToEnd = text.trimmed();
        else if (rest == QLatin1String("Refs/AcctSvcrRef") && e.referenz.isEmpty())
            e.referenz = text.trimmed();
    }
}

// The statement's own account: Stmt/Acct/Id/IBAN, or Stmt/Acct/Id/Othr/Id
// for accounts without an IBAN.
bool IstKontoKennung(const QStringList& pfad)
{
    // The path is matched from its end, so the identifier is found at whatever depth Stmt sits
    // below the root.
    const qsizetype n = pfad.size();
    if (n >= 4 && pfad.at(n - 4) == QLatin1String("Stmt") && pfad.at(n - 3) == QLatin1String("Acct")
        && pfad.at(n - 2) == QLatin1String("Id") && pfad.at(n - 1) == QLatin1String("IBAN"))
        return true;
    return n >= 5 && pfad.at(n - 5) == QLatin1String("Stmt") && pfad.at(n - 4) == QLatin1String("Acct")
           && pfad.at(n - 3) == QLatin1String("Id") && pfad.at(n - 2) == QLatin1String("Othr")
           && pfad.at(n - 1) == QLatin1String("Id");
}

} // namespace

TKontoauszug LeseCamt053(const QByteArray& xml, const QString& anzeigeName)
{
    TKontoauszug auszug;
    QXmlStreamReader r(xml);
    QStringList pfad;           // element names from the root down
    int ntryTiefe = -1;         // depth of the open <Ntry>, -1 outside
    TEintrag e;
    // Cleared at each start and end element, so an element's text holds only what followed its
    // last child; a leaf gets its whole content.
    QString text;
    bool wurzelGeprueft = false;

    while (!r.atEnd()) {
        const auto token = r.readNext();
        // The check runs on every token before anything else, so such a file is refused however
        // far in the declaration or reference appears.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            Fehler(anzeigeName, QStringLiteral("die Datei enthält eine Dokumenttyp-Deklaration, "
                                               "die ein Kontoauszug nie enthält."));
        if (token == QXmlStreamReader::StartElement) {
            const QString name = r.name().toString();
            // Only the first start element is checked; it must be Document in a camt.053 namespace
            // of any version.
            if (!wurzelGeprueft) {
                wurzelGeprueft = true;
                const QString ns = r.namespaceUri().toString();
                if (name != QLatin1String("Document")
                    || !ns.startsWith(QLatin1String("urn:iso:std:iso:20022:tech:xsd:camt.053.001.")))
                    Fehler(anzeigeName, QStringLiteral("die Datei ist kein Kontoauszug im Format camt.053."),
                           ns.isEmpty() ? name : ns);
                // Keeps the part after the last colon:
                // "urn:iso:std:iso:20022:tech:xsd:camt.053.001.08" gives "camt.053.001.08".
                auszug.Format = ns.mid(ns.lastIndexOf(QLatin1Char(':')) + 1);
            }
            pfad << name;
            text.clear();
            // A nested <Ntry> does not restart the entry. ntryTiefe counts the Ntry itself:
            // Document/BkToCstmrStmt/Stmt/Ntry gives 4.
            if (name == QLatin1String("Ntry") && ntryTiefe < 0) {
                ntryTiefe = int(pfad.size());
                e = TEintrag();
            } else if (ntryTiefe >= 0 && name == QLatin1String("TxDtls")) {
                ++e.transaktionen;
            }
            // Only the <Amt> directly below <Ntry> gives the currency; amounts inside transaction
            // details are skipped.
            if (ntryTiefe >= 0 && name == QLatin1String("Amt") && pfad.size() == ntryTiefe + 1)
                e.waehrung = r.attributes().value(QLatin1String("Ccy")).toString();
        } else if (token == QXmlStreamReader::Characters) {
            text += r.text();
        } else if (token == QXmlStreamReader::EndElement) {
            // Drops the Ntry and all above it: with ntryTiefe 4 and path …/Ntry/BookgDt/Dt, Feld
            // gets "BookgDt/Dt".
            if (ntryTiefe >= 0 && pfad.size() > ntryTiefe) {
                Feld(e, pfad.mid(ntryTiefe).join(QLatin1Char('/')), text);
            } else if (ntryTiefe < 0 && auszug.Konto.isEmpty() && IstKontoKennung(pfad)) {
                auszug.Konto = text.trimmed();
            }
            // The element closing here is the <Ntry> itself.
            if (ntryTiefe >= 0 && pfad.size() == ntryTiefe) {
                ntryTiefe = -1;
                // Anything but exactly "BOOK", including a missing status, is counted and not
                // taken.
                if (e.status != QLatin1String("BOOK")) {
                    ++auszug.NichtGebucht;
                } else {
                    TKontoumsatz u;
                    // 1-based number among the entries taken so far, used only in messages.
                    const int nr = int(auszug.Umsaetze.size()) + 1;
                    // The amount never carries a sign; the direction comes from CdtDbtInd, checked
                    // next.
                    if (!LeseBankBetrag(e.betrag, QLatin1Char('.'), u.BetragCent))
                        Fehler(anzeigeName, QStringLiteral("der Betrag \"%1\" des %2. Umsatzes ist keine gültige Zahl.")
                                                .arg(e.betrag).arg(nr));
                    if (e.richtung != QLatin1String("CRDT") && e.richtung != QLatin1String("DBIT"))
                        Fehler(anzeigeName, QStringLiteral("beim %1. Umsatz fehlt die Angabe, ob er eine Gutschrift "
                                                           "oder eine Lastschrift ist.")
                                                .arg(nr));
                    u.Gutschrift = e.richtung == QLatin1String("CRDT");
                    u.Buchungsdatum = LeseDatum(e.buchung);
                    u.Valuta = LeseDatum(e.valuta);
                    // Without a readable booking date the value date stands in; only when both are
                    // missing does the entry fail.
                    if (!u.Buchungsdatum.isValid())
                        u.Buchungsdatum = u.Valuta;
                    if (!u.Buchungsdatum.isValid())
                        Fehler(anzeigeName, QStringLiteral("der %1. Umsatz hat kein lesbares Buchungsdatum.").arg(nr));
                    u.Waehrung = e.waehrung;
                    // The other party: who paid for a credit, who was paid for a debit.
                    u.Name = u.Gutschrift ? e.schuldnerName : e.glaeubigerName;
                    u.Iban = u.Gutschrift ? e.schuldnerIban : e.glaeubigerIban;
                    // All purpose lines are joined by a space; when there are none, the additional
                    // entry information stands in.
                    u.Verwendungszweck = e.zweck.join(QLatin1Char(' ')).simplified();
                    if (u.Verwendungszweck.isEmpty())
                        u.Verwendungszweck = e.zusatz.simplified();
                    u.Buchungstext = e.zusatz.simplified();
                    u.BankReferenz = e.referenz.trimmed();
                    u.EndToEndId = e.endToEnd;
                    auszug.Umsaetze << u;
                    // Checked after appending, so the file fails at entry 200001.
                    if (auszug.Umsaetze.size() > kHoechstensUmsaetze)
                        Fehler(anzeigeName, QStringLiteral("die Datei enthält mehr als %1 Umsätze.")
                                                .arg(kHoechstensUmsaetze));
                }
            }
            if (!pfad.isEmpty())
                pfad.removeLast();
            text.clear();
        }
    }
    // Covers malformed XML and a document that ends before its elements are closed.
    if (r.hasError())
        Fehler(anzeigeName, QStringLiteral("die XML-Daten sind fehlerhaft (Zeile %1).").arg(r.lineNumber()),
               r.errorString());
    // No start element at all means nothing was read.
    if (!wurzelGeprueft)
        Fehler(anzeigeName, QStringLiteral("die Datei ist leer."));
    KontoauszugReferenzenSetzen(auszug);
    return auszug;
}

} // namespace zb
