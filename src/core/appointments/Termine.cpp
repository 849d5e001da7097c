/*
 * Stores and reads a book's appointments in the tab_termine table, and checks an appointment
 * before it is saved. Every load goes through selectColumns and readRow, so each returns rows of
 * the same shape. Insert and update first let requireLength refuse an overlong description, then
 * bind valueParams inside a transaction. LoadDueTermine picks the undone rows with a reminder
 * whose date minus Tage days has been reached. A missing table makes each loader return nothing
 * and a delete do nothing.
 */
#include "core/appointments/Termine.h"

#include "core/Clock.h"

#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"
#include "core/store/StoreOps.h"
#include "core/store/StoreValues.h"

namespace zb {

namespace {
// Only the TableExists checks use this name; the SQL texts spell the table out themselves, so a
// rename must change both.
const QString kTable = QStringLiteral("tab_termine");

// Columns of a full row, in table order.
QString selectColumns()
{
    return SqlLines({
        QStringLiteral("SELECT Termin_ID"),
        QStringLiteral(",Buch_ID"),
        QStringLiteral(",Datum"),
        QStringLiteral(",Beschreibung"),
        QStringLiteral(",Erinnerung"),
        // The column is declared INTEGER, but an empty days value is kept
        // as empty text: read as text, it stays empty instead of turning
        // into a 0 that the reminder rule would not treat the same way.
        QStringLiteral(",CAST(Tage AS TEXT) AS Tage"),
        QStringLiteral(",Erledigt"),
        QStringLiteral(",EndDatum"),
        QStringLiteral("FROM tab_termine"),
    });
}

// A flag is true only when the stored number is exactly 1, so any other number reads as false;
// Tage stays text through the cast in selectColumns.
TTermin readRow(const QueryResult& r, int row)
{
    zb::TTermin t;
    t.Termin_ID = r.Field(row, QStringLiteral("Termin_ID"));
    t.Buch_ID = r.Field(row, QStringLiteral("Buch_ID"));
    t.Datum = r.Date(row, QStringLiteral("Datum"));
    t.Beschreibung = r.Field(row, QStringLiteral("Beschreibung"));
    t.Erinnerung = r.Int64(row, QStringLiteral("Erinnerung")) == 1;
    t.Tage = r.Field(row, QStringLiteral("Tage"));
    t.Erledigt = r.Int64(row, QStringLiteral("Erledigt")) == 1;
    t.EndDatum = r.Date(row, QStringLiteral("EndDatum"));
    return t;
}

// Keeps the query's row order.
QList<TTermin> readRows(const QueryResult& r)
{
    QList<zb::TTermin> rows;
    rows.reserve(r.RecordCount());
    for (int i = 0; i < r.RecordCount(); ++i)
        rows.append(readRow(r, i));
    return rows;
}

// QString::size counts UTF-16 code units, not visible characters; it throws before any transaction
// is begun, so an overlong description writes nothing.
void requireLength(const TTermin& termin)
{
    if (termin.Beschreibung.size() > zb::kTerminBeschreibungMax)
        throw zb::EStoreError(zb::TStoreFault::Other,
                              QStringLiteral("Die Beschreibung darf höchstens %1 Zeichen lang sein!")
                                  .arg(zb::kTerminBeschreibungMax));
}

// The values every write binds. The done date is kept only while the
// appointment is marked done.
SqlParams valueParams(const TTermin& termin)
{
    // An appointment not marked done stores an empty end date even if the caller set one, so
    // reloading it gives an invalid EndDatum.
    const QDate endDatum = termin.Erledigt ? termin.EndDatum : QDate();
    // Tage is bound as the caller's text unchanged; an empty text keeps the days empty, which
    // LoadDueTermine never counts as due.
    return {
        {QStringLiteral("Datum"), zb::DateToStoreValue(termin.Datum)},
        {QStringLiteral("Beschreibung"), termin.Beschreibung},
        {QStringLiteral("Erinnerung"), termin.Erinnerung ? 1 : 0},
        {QStringLiteral("Tage"), termin.Tage},
        {QStringLiteral("Erledigt"), termin.Erledigt ? 1 : 0},
        {QStringLiteral("EndDatum"), zb::DateToStoreValue(endDatum)},
    };
}
} // namespace


// length is the description's current length and left is what remains. Red turns on once left is
// kTerminCounterWarn or less; at zero, or below when the text is already too long, the
// no-more-input text replaces the count, so a negative count is never shown.
TTerminCounter TerminCounter(int length)
{
    const int left = kTerminBeschreibungMax - length;
    TTerminCounter c;
    c.Red = left <= kTerminCounterWarn;
    c.Text = left <= 0 ? QStringLiteral("Keine Eingabe mehr möglich!")
                       : QStringLiteral("Noch %1 Zeichen...").arg(left);
    return c;
}

// Collects every failed check rather than stopping at the first, in the order date, description,
// done date; a description of blanks only counts as missing. Length is not checked here.
QStringList TerminProblems(const TTermin& termin)
{
    QStringList problems;
    if (!termin.Datum.isValid())
        problems << QStringLiteral("Es wurde kein gültiges Datum angegeben!");
    if (termin.Beschreibung.trimmed().isEmpty())
        problems << QStringLiteral("Es ist keine Beschreibung zum Termin vorhanden!");
    if (termin.Erledigt && !termin.EndDatum.isValid())
        problems << QStringLiteral("Es wurde kein gültiges Erledigungsdatum angegeben!");
    return problems;
}

// Rows with the same Datum come in no set order.
QList<TTermin> LoadTermine(SqliteDb& db, const QString& buchId)
{
    if (!db.TableExists(kTable))
        return {};
    return readRows(db.Query(selectColumns() + QStringLiteral("\r\n")
                                 + SqlLines({QStringLiteral("WHERE Buch_ID=:Buch_ID"), QStringLiteral("ORDER BY Datum")}),
                             {{QStringLiteral("Buch_ID"), buchId}}));
}

// termin is left unchanged when false is returned, for a missing table as for an unknown id.
bool LoadTermin(SqliteDb& db, const QString& terminId, TTermin& termin)
{
    if (!db.TableExists(kTable))
        return false;
    const QueryResult r = db.Query(selectColumns() + QStringLiteral("\r\nWHERE Termin_ID=:Termin_ID"),
                                   {{QStringLiteral("Termin_ID"), terminId}});
    if (r.IsEmpty())
        return false;
    termin = readRow(r, 0);
    return true;
}

// The key is drawn inside the same transaction as the insert; an empty key throws NoKey before the
// row is written. Returns the new key.
QString InsertTermin(SqliteDb& db, const QString& buchId, const TTermin& termin)
{
    requireLength(termin);
    QString terminId;
    RunInTransaction(db, [&](SqliteDb& tx) {
        terminId = NewID(tx, QStringLiteral("TM"), kTable, QStringLiteral("Termin_ID"));
        if (terminId.isEmpty())
            throw EStoreError(TStoreFault::NoKey, QStringLiteral("Fehler beim Erstellen der \"Termin_ID\"!"));
        SqlParams params = valueParams(termin);
        params.append({QStringLiteral("Termin_ID"), terminId});
        params.append({QStringLiteral("Buch_ID"), buchId});
        tx.Exec(SqlLines({
                    QStringLiteral("INSERT INTO tab_termine ("),
                    QStringLiteral("Termin_ID"),
                    QStringLiteral(",Buch_ID"),
                    QStringLiteral(",Datum"),
                    QStringLiteral(",Beschreibung"),
                    QStringLiteral(",Erinnerung"),
                    QStringLiteral(",Tage"),
                    QStringLiteral(",Erledigt"),
                    QStringLiteral(",EndDatum"),
                    QStringLiteral(")"),
                    QStringLiteral("VALUES ("),
                    QStringLiteral(":Termin_ID"),
                    QStringLiteral(",:Buch_ID"),
                    QStringLiteral(",:Datum"),
                    QStringLiteral(",:Beschreibung"),
                    QStringLiteral(",:Erinnerung"),
                    QStringLiteral(",:Tage"),
                    QStringLiteral(",:Erledigt"),
                    QStringLiteral(",:EndDatum"),
                    QStringLiteral(");"),
                }),
                params);
    });
    return terminId;
}

// Buch_ID and Termin_ID are never changed; an unknown terminId makes the statement match no row.
void UpdateTermin(SqliteDb& db, const QString& terminId, const TTermin& termin)
{
    requireLength(termin);
    RunInTransaction(db, [&](SqliteDb& tx) {
        SqlParams params = valueParams(termin);
        params.append({QStringLiteral("Termin_ID"), terminId});
        tx.Exec(SqlLines({
                    QStringLiteral("UPDATE tab_termine"),
                    QStringLiteral("SET Datum=:Datum"),
                    QStringLiteral(",Beschreibung=:Beschreibung"),
                    QStringLiteral(",Erinnerung=:Erinnerung"),
                    QStringLiteral(",Tage=:Tage"),
                    QStringLiteral(",Erledigt=:Erledigt"),
                    QStringLiteral(",EndDatum=:EndDatum"),
                    QStringLiteral("WHERE Termin_ID=:Termin_ID"),
                }),
                params);
    });
}

// A blank id is refused with EmptyKey; a missing table makes the delete a no-op rather than an
// error.
void RemoveTermin(SqliteDb& db, const QString& terminId)
{
    if (terminId.trimmed().isEmpty())
        throw EStoreError(TStoreFault::EmptyKey, QStringLiteral("Keine \"Termin_ID\" zum Löschen vorhanden!"));
    RunInTransaction(db, [&](SqliteDb& tx) {
        if (tx.TableExists(kTable))
            tx.Exec(QStringLiteral("DELETE FROM tab_termine WHERE Termin_ID=:Termin_ID"),
                    {{QStringLiteral("Termin_ID"), terminId}});
    });
}

// Due means a reminder is on, the appointment is not done, and today is on or after Datum minus
// Tage days: with Tage 3, a date on the 10th is due from the 7th on. Heute is bound as yyyy-MM-dd
// text because DATE() returns that form and the two are compared as text.
QList<TTermin> LoadDueTermine(SqliteDb& db, const QString& buchId, const QDate& today)
{
    if (!db.TableExists(kTable) || !today.isValid())
        return {};
    // DATE() gives NULL for a modifier that is no number of days (an empty
    // days value) and for a NULL date: such rows are never due.
    return readRows(db.Query(selectColumns() + QStringLiteral("\r\n")
                                 + SqlLines({
                                     QStringLiteral("WHERE (Buch_ID=:Buch_ID)"),
                                     QStringLiteral("AND (Erinnerung=1)"),
                                     QStringLiteral("AND (Erledigt<>1)"),
                                     QStringLiteral("AND (:Heute>=DATE(Datum,'-'||Tage||' DAYS'))"),
                                     QStringLiteral("ORDER BY Datum"),
                                 }),
                             {{QStringLiteral("Buch_ID"), buchId},
                              {QStringLiteral("Heute"), today.toString(QStringLiteral("yyyy-MM-dd"))}}));
}

// Today's date as Clock gives it, the day to pass to LoadDueTermine.
QDate LocalToday()
{
    return Clock::Today();
}

} // namespace zb
