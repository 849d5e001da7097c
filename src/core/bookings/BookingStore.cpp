/*
 * Turns the editor's typed fields into checked booking values and writes them to tab_buchungen.
 * PruefeBuchung reads date, amount and rate, then applies PruefeBuchungsWerte, which the CSV
 * import also calls directly; NettoDerEingabe reads the fields the same way to show a net figure.
 * NeueBuchungSpeichern, BuchungAendern and BuchungLoeschen each run inside RunInTransaction and
 * report failures as EStoreError. FuegeBuchungEin is the one INSERT, shared with the import, and
 * ZeileAusWerten builds the list row from values just stored.
 */
#include "core/bookings/BookingStore.h"

#include "core/NumberText.h"
#include "core/money/Money.h"
#include "core/store/SqliteDb.h"
#include "core/store/Cp1252.h"
#include "core/store/StoreOps.h"

#include <QRegularExpression>

namespace zb {

namespace {
const QString kTable = QStringLiteral("tab_buchungen");

// Together rangeFrom and rangeTo give the half-open range [jahr-01-01, (jahr+1)-01-01): for 2024
// that is "2024-01-01" up to "2025-01-01", so 31 December still falls inside.
QString rangeFrom(int jahr) { return QDate(jahr, 1, 1).toString(QStringLiteral("yyyy-MM-dd")); }
QString rangeTo(int jahr) { return QDate(jahr + 1, 1, 1).toString(QStringLiteral("yyyy-MM-dd")); }

// Counts through the connection it is given, so inside NeueBuchungSpeichern it sees the same
// transaction as the insert that follows; the bounds are ISO text, which orders like the dates
// themselves.
int countInYear(SqliteDb& db, const QString& buchId, int jahr)
{
    return db.Query(SqlLines({QStringLiteral("SELECT COUNT(*) N FROM tab_buchungen"),
                              QStringLiteral("WHERE Buch_ID=:Buch_ID AND Datum>=:Von AND Datum<:Bis")}),
                    {{QStringLiteral("Buch_ID"), buchId},
                     {QStringLiteral("Von"), rangeFrom(jahr)},
                     {QStringLiteral("Bis"), rangeTo(jahr)}})
        .Field(0, QStringLiteral("N"))
        .toInt();
}

// An invalid date is bound as a null QVariant. Amount and rate go in stored text form, e.g. betrag
// 11900 as "119.00" and steuer 1900 as "19.00".
SqlParams valueParams(const TBuchungWerte& w)
{
    return {{QStringLiteral("Datum"), w.datum.isValid() ? QVariant(w.datum.toString(QStringLiteral("yyyy-MM-dd")))
                                                        : QVariant()},
            {QStringLiteral("Buchungstext"), w.buchungstext},
            {QStringLiteral("Kategorie"), w.kategorie},
            {QStringLiteral("Beleg"), w.beleg},
            {QStringLiteral("Betrag"), BetragSpeicherform(w.betrag)},
            {QStringLiteral("Steuer"), BetragSpeicherform(w.steuer)},
            {QStringLiteral("Buchungsart"), w.buchungsart}};
}
} // namespace

// No minus sign fits the pattern, so a negative amount fails here. "12,5" and "12," pass, while
// "12,345" fails. The pattern alone would accept "" and a lone ",", so both are refused before it.
bool LeseEingabeBetrag(const QString& text, qint64& cents)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]*(,[0-9]{0,2})?$"));
    const QString t = PointToComma(text);
    if (t.isEmpty() || t == QStringLiteral(",") || !re.match(t).hasMatch())
        return false;
    return ParseAmount(t, cents);
}

// Spaces around the numbers and dots are allowed and the last dot is optional, so " 5 . 3 " reads
// as 5 March. A day such as 31.02. or a month 13 makes the QDate constructor return an invalid
// date.
QDate LeseEingabeDatum(const QString& dayMonth, int jahr)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})\\s*\\.\\s*(\\d{1,2})\\s*\\.?\\s*$"));
    const auto m = re.match(dayMonth);
    if (!m.hasMatch())
        return QDate();
    return QDate(jahr, m.captured(2).toInt(), m.captured(1).toInt());
}

// Collects every failed rule instead of stopping at the first, so all messages can be shown
// together.
QStringList PruefeBuchungsWerte(const TBuchungWerte& w, const TBuchungWerte* gespeichert)
{
    QStringList problems;
    // Holds references into w and gespeichert, so the array is valid only within this call.
    struct Feld {
        const QString& text;
        const QString* stored;
        int limit;
        QString tooLong;
        QString name;
    };
    const Feld felder[] = {
        {w.buchungstext, gespeichert ? &gespeichert->buchungstext : nullptr, kMaxBuchungstext,
         QStringLiteral("Der Buchungstext ist zu lang (höchstens %1 Zeichen)!"), QStringLiteral("Der Buchungstext")},
        {w.kategorie, gespeichert ? &gespeichert->kategorie : nullptr, kMaxBuchungstext,
         QStringLiteral("Die Kategorie ist zu lang (höchstens %1 Zeichen)!"), QStringLiteral("Die Kategorie")},
        {w.beleg, gespeichert ? &gespeichert->beleg : nullptr, kMaxBeleg,
         QStringLiteral("Der Rechnungsbeleg ist zu lang (höchstens %1 Zeichen)!"), QStringLiteral("Der Rechnungsbeleg")},
    };
    if (w.buchungstext.trimmed().isEmpty())
        problems << QStringLiteral("Der Buchungstext fehlt!");
    for (const Feld& f : felder) {
        // A text over its limit is refused unless it equals the stored one. The character check
        // below applies either way.
        if (f.text.size() > f.limit && !(f.stored && *f.stored == f.text))
            problems << f.tooLong.arg(f.limit);
        const QString bad = FirstUnencodableCp1252(f.text);
        if (!bad.isEmpty())
            problems << QStringLiteral("%1 enthält das Zeichen \"%2\", das nicht gespeichert werden kann!")
                            .arg(f.name, bad);
    }
    // Both bounds are inclusive: kMaxBetrag itself (999999999900 cents) passes, while one cent
    // more fails.
    if (w.betrag < 0 || w.betrag > kMaxBetrag)
        problems << QStringLiteral("Der Betrag ist zu groß (höchstens %1)!").arg(FormatCents(kMaxBetrag));
    if (w.steuer < 0 || w.steuer > kMaxSteuer)
        problems << QStringLiteral("Die MwSt ist zu hoch (höchstens %1 %)!").arg(FormatCents(kMaxSteuer));
    if (w.buchungsart != 1 && w.buchungsart != 2)
        problems << QStringLiteral("Bitte wählen Sie die Buchungsart!");
    return problems;
}

// out is reset first so nothing from an earlier call remains. The value checks still run after a
// parse failure, so all messages are collected in one list.
QStringList PruefeBuchung(const TBuchungEingabe& in, int jahr, TBuchungWerte& out, const TBuchungWerte* gespeichert)
{
    QStringList problems;
    out = TBuchungWerte();
    out.datum = LeseEingabeDatum(in.datum, jahr);
    if (!out.datum.isValid())
        problems << QStringLiteral("Bitte korrigieren Sie die Datumsangabe!");
    if (!LeseEingabeBetrag(in.betrag, out.betrag))
        problems << QStringLiteral("Geben Sie bitte einen korrekten Betrag an!");
    if (!LeseEingabeBetrag(in.steuer, out.steuer))
        problems << QStringLiteral("Bitte korrigieren Sie die Angabe der MwSt!");
    out.buchungstext = in.buchungstext;
    out.kategorie = in.kategorie;
    out.beleg = in.beleg;
    out.buchungsart = in.buchungsart;
    // Passes gespeichert on, so an edited booking may keep an over-long text it already had.
    problems << PruefeBuchungsWerte(out, gespeichert);
    return problems;
}

// Both fields go through LeseEingabeBetrag, so an empty rate returns false here just as it makes
// PruefeBuchung fail.
bool NettoDerEingabe(const TBuchungEingabe& in, qint64& netto)
{
    qint64 gross = 0, rate = 0;
    if (!LeseEingabeBetrag(in.betrag, gross) || !LeseEingabeBetrag(in.steuer, rate))
        return false;
    // SteuerAnteil splits the gross amount at the rate; only the net part is kept.
    netto = SteuerAnteil(TCents{gross}, TRate{rate}).Netto;
    return true;
}

int ZaehleBuchungenImJahr(const QString& buchId, int jahr)
{
    SqliteDb& db = Store();
    // Without the table there are no bookings, so 0 is returned instead of querying.
    if (!db.TableExists(kTable))
        return 0;
    return countInYear(db, buchId, jahr);
}

bool BuchungsjahrVoll(const QString& buchId, int jahr)
{
    // True at the limit itself: a year with 10000 bookings is full.
    return ZaehleBuchungenImJahr(buchId, jahr) >= kMaxBuchungenProJahr;
}

// Every new row gets Storno 0 and an empty Dokument. The caller supplies key and number and owns
// the transaction.
void FuegeBuchungEin(SqliteDb& tx, const QString& buchId, const QString& buchungId, const QString& nummer,
                     const TBuchungWerte& werte)
{
    SqlParams p = valueParams(werte);
    p.append({QStringLiteral("Buchung_ID"), buchungId});
    p.append({QStringLiteral("Buch_ID"), buchId});
    p.append({QStringLiteral("Nummer"), nummer});
    tx.Exec(SqlLines({QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID,Buch_ID,Nummer,Datum,Buchungstext,"
                                     "Kategorie,Beleg,Betrag,Steuer,Buchungsart,Storno,Dokument)"),
                      QStringLiteral("VALUES (:Buchung_ID,:Buch_ID,:Nummer,:Datum,:Buchungstext,:Kategorie,"
                                     ":Beleg,:Betrag,:Steuer,:Buchungsart,0,'')")}),
            p);
}

QString JahrVollText()
{
    return QStringLiteral("Mit diesem Programm können Sie max. %1 Buchungen pro Jahr vornehmen!")
        .arg(kMaxBuchungenProJahr);
}

// The table check runs before the transaction, and its failure is reported as NoKey with the same
// text as a failed key.
TGespeicherteBuchung NeueBuchungSpeichern(const QString& buchId, int jahr, const TBuchungWerte& werte)
{
    const QString keinSchluessel = QStringLiteral("Fehler beim Erstellen der \"Buchung_ID\"!");
    SqliteDb& db = Store();
    if (!db.TableExists(kTable))
        throw EStoreError(TStoreFault::NoKey, keinSchluessel);
    TGespeicherteBuchung res;
    RunInTransaction([&](SqliteDb& tx) {
        // The count is read inside the same transaction as the insert, so it reflects the state
        // the insert follows rather than what the editor saw earlier.
        if (countInYear(tx, buchId, jahr) >= kMaxBuchungenProJahr)
            throw EStoreError(TStoreFault::LimitReached, JahrVollText());
        // An empty key or number from the store helpers counts as failure. Throwing leaves the
        // lambda before anything is inserted.
        res.buchungId = GetNewID(QStringLiteral("BU"), kTable, QStringLiteral("Buchung_ID"));
        if (res.buchungId.isEmpty())
            throw EStoreError(TStoreFault::NoKey, keinSchluessel);
        res.nummer = GetNewBuchungsNummer(buchId, QString::number(jahr));
        if (res.nummer.isEmpty())
            throw EStoreError(TStoreFault::NoKey, QStringLiteral("Fehler beim Erstellen der \"Buchungsnummer\"!"));
        FuegeBuchungEin(tx, buchId, res.buchungId, res.nummer, werte);
    });
    return res;
}

TGespeicherteBuchung BuchungAendern(const QString& buchId, const QString& buchungId, const TBuchungWerte& werte)
{
    TGespeicherteBuchung res;
    res.buchungId = buchungId;
    RunInTransaction([&](SqliteDb& tx) {
        // The SELECT proves that the booking still exists under this book and fetches its stored
        // number for the result.
        const QueryResult cur = tx.Query(
            QStringLiteral("SELECT Nummer FROM tab_buchungen WHERE Buchung_ID=:Buchung_ID AND Buch_ID=:Buch_ID"),
            {{QStringLiteral("Buchung_ID"), buchungId}, {QStringLiteral("Buch_ID"), buchId}});
        if (cur.IsEmpty())
            throw EStoreError(TStoreFault::Other,
                              QStringLiteral("Die Buchung ist nicht mehr vorhanden und konnte nicht gespeichert werden!"));
        res.nummer = cur.Field(0, QStringLiteral("Nummer"));
        SqlParams p = valueParams(werte);
        p.append({QStringLiteral("Buchung_ID"), buchungId});
        p.append({QStringLiteral("Buch_ID"), buchId});
        // Only the value columns and Storno change, and Storno is set back to 0. Nummer, Dokument
        // and the key are left as stored.
        tx.Exec(SqlLines({QStringLiteral("UPDATE tab_buchungen"),
                          QStringLiteral("SET Datum=:Datum,Buchungstext=:Buchungstext,Kategorie=:Kategorie,"
                                         "Beleg=:Beleg,Betrag=:Betrag,Steuer=:Steuer,Buchungsart=:Buchungsart,"
                                         "Storno=0"),
                          QStringLiteral("WHERE Buchung_ID=:Buchung_ID AND Buch_ID=:Buch_ID")}),
                p);
    });
    return res;
}

void BuchungLoeschen(const QString& buchId, const QString& buchungId)
{
    const QString nichtGeloescht = QStringLiteral("Die Buchung konnte nicht gelöscht werden!");
    // A blank or whitespace-only key is refused before the store is touched.
    if (buchungId.trimmed().isEmpty())
        throw EStoreError(TStoreFault::EmptyKey, nichtGeloescht);
    int changed = 0;
    try {
        RunInTransaction([&](SqliteDb& tx) {
            // A missing table leaves changed at 0. That ends below as Other, the same as a key
            // with no row in this book.
            if (tx.TableExists(kTable))
                changed = tx.Exec(QStringLiteral("DELETE FROM tab_buchungen WHERE Buchung_ID=:Buchung_ID AND "
                                                 "Buch_ID=:Buch_ID"),
                                  {{QStringLiteral("Buchung_ID"), buchungId}, {QStringLiteral("Buch_ID"), buchId}});
        });
    } catch (const EStoreError& e) {
        // The store's own sentence (and its detail) below the headline.
        throw EStoreError(e.Fault(), nichtGeloescht,
                          e.Detail().isEmpty() ? e.Text() : e.Text() + QLatin1Char('\n') + e.Detail());
    }
    // changed holds the count Exec reports. It is 0 also when the key exists but belongs to
    // another book, since the DELETE matches on both IDs.
    if (changed == 0)
        throw EStoreError(TStoreFault::Other, nichtGeloescht);
}

// The Ok flags are set because the values have passed the checks; Lesbar, LaufNr and DokumentState
// keep their defaults (true, 0, false).
TBuchungRow ZeileAusWerten(const QString& buchId, const QString& buchungId, const QString& nummer,
                           const TBuchungWerte& werte)
{
    TBuchungRow row;
    row.Buch_ID = buchId;
    row.Buchung_ID = buchungId;
    row.Nummer = nummer;
    row.Datum = werte.datum;
    row.Buchungstext = werte.buchungstext;
    row.Kategorie = werte.kategorie;
    row.Beleg = werte.beleg;
    row.Betrag = werte.betrag;
    row.BetragOk = true;
    row.Steuer = werte.steuer;
    row.SteuerOk = true;
    row.Buchungsart = werte.buchungsart;
    return row;
}

} // namespace zb
