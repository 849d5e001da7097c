/*
 * Builds record keys and booking numbers, counts and deletes rows, and reads single fields of a
 * book, mostly on the shared connection from Store(); NewID and RemoveBuch take the connection as
 * a parameter. Names that callers pass to NewID, KeyNumberSql and CountRows go into the SQL text,
 * so requireName checks them first, while values are bound as named parameters. NewID and the key
 * index both spell the number expression through KeyNumberSql. Deletes run inside
 * RunInTransaction. A missing table counts as empty, not as an error: nothing is deleted and reads
 * give 0 or empty text.
 */
#include "core/store/StoreOps.h"

#include "core/Clock.h"
#include "core/store/SqliteDb.h"

#include <QDate>
#include <QRegularExpression>
#include <limits>

namespace zb {


namespace {
// Both the column name and the name of the bound parameter used by the statements on tab_buecher,
// tab_buchungen and the delete of a book.
const QString kBuchId = QStringLiteral("Buch_ID");

// Accepts only a plain identifier (a letter or underscore, then letters, digits or underscores),
// because table and column names are spliced into the statement text and cannot be bound; anything
// else throws EDatabaseError.
void requireName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(name).hasMatch())
        throw EDatabaseError(QStringLiteral("Ungültiger Name \"%1\".").arg(name));
}

// Runs one DELETE inside its own transaction; throws (after the rollback)
// when it fails.
void deleteByKey(const QString& key, const QString& table, const QString& keyColumn)
{
    // A blank or whitespace-only key is refused before any transaction starts, so no empty
    // transaction is opened.
    if (key.trimmed().isEmpty())
        throw EStoreError(TStoreFault::EmptyKey, QStringLiteral("Keine \"%1\" zum Löschen vorhanden!").arg(keyColumn));
    // The check for the table runs inside the transaction, so a missing table ends the transaction
    // with nothing deleted.
    RunInTransaction([&](SqliteDb& db) {
        if (db.TableExists(table))
            db.Exec(QStringLiteral("DELETE FROM %1 WHERE %2=:Key").arg(table, keyColumn), {{QStringLiteral("Key"), key}});
    });
}
} // namespace

// Example: prefix "BU" and column Buchung_ID give CAST(LTRIM(Buchung_ID,'BU') AS INTEGER). LTRIM
// removes any leading character that is in the prefix set, so "BU00000042" becomes "00000042" and
// reads as 42. An empty prefix passes the letter check, and then nothing is trimmed.
QString KeyNumberSql(const QString& prefix, const QString& keyColumn)
{
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]{0,8}$"));
    if (!letters.match(prefix).hasMatch())
        throw EDatabaseError(QStringLiteral("Ungültiges Schlüsselpräfix \"%1\".").arg(prefix));
    // The column is checked by requireName, so it can take part in the statement text.
    requireName(keyColumn);
    return QStringLiteral("CAST(LTRIM(%1,'%2') AS INTEGER)").arg(keyColumn, prefix);
}

// A function-local static, built once on first use; callers get a reference to the same list each
// time.
const QList<KeyIndexDef>& KeyIndexes()
{
    // The tables that grow with use; the others hold a handful of rows.
    static const QList<KeyIndexDef> defs = {
        {"tab_buchungen", "Buchung_ID", "BU"},
        {"tab_ablage", "Ablage_ID", "AL"},
        {"tab_termine", "Termin_ID", "TM"},
    };
    // The prefixes here must match the ones the key creators pass to NewID, or the index
    // expression and the query would differ.
    return defs;
}

QString NewID(SqliteDb& db, const QString& prefix, const QString& table, const QString& keyColumn)
{
    // Both names are spliced into the statement, so each is checked before the query text is
    // built.
    requireName(table);
    requireName(keyColumn);
    if (!db.TableExists(table))
        return QString();
    // The maximum alone comes from the engine; adding one there would turn
    // the largest 64-bit number into a floating-point value. Where the key
    // index on this expression exists (CreateIndexes), the engine reads the
    // maximum from its last entry instead of scanning every key.
    const QueryResult r =
        db.Query(QStringLiteral("SELECT MAX(%1) ID FROM %2").arg(KeyNumberSql(prefix, keyColumn), table));
    // A table with no readable maximum starts at 1, which gives prefix + "00000001".
    qint64 next = 1;
    bool ok = false;
    // MAX always returns one row. ok becomes true only when Int64 reads that single value as a
    // number.
    const qint64 highest = r.RecordCount() == 1 ? r.Int64(0, QStringLiteral("ID"), &ok) : 0;
    if (ok) {
        // CAST saturates a longer digit string at the largest value, so a
        // key at or beyond it can never be followed.
        if (highest >= std::numeric_limits<qint64>::max())
            throw EStoreError(TStoreFault::NoKey,
                              QStringLiteral("Fehler beim Erstellen der \"%1\"!\r\n\r\n"
                                             "Der höchste mögliche Schlüssel ist bereits vergeben.")
                                  .arg(keyColumn));
        // Example: a highest key of "AL00000041" gives 42.
        next = highest + 1;
    }
    // The padding gives at least eight digits; a longer number keeps all its digits, so 123456789
    // stays nine digits long.
    QString number = QString::number(next);
    while (number.size() < 8)
        number.prepend(QLatin1Char('0'));
    return prefix + number;
}

QString GetNewID(const QString& prefix, const QString& table, const QString& keyColumn)
{
    // Only NoKey is turned into empty text, so the caller can show its own message. Every other
    // store error goes on to the caller unchanged.
    try {
        return zb::NewID(Store(), prefix, table, keyColumn);
    } catch (const EStoreError& e) {
        if (e.Fault() == TStoreFault::NoKey)
            return QString();
        throw;
    }
}

// The booking number is the year text followed by a counter of at least four digits. It is counted
// per book and per calendar year of Datum.
QString GetNewBuchungsNummer(const QString& buchId, const QString& year)
{
    SqliteDb& db = Store();
    if (!db.TableExists(QStringLiteral("tab_buchungen")))
        return QString();
    // Date range rather than strftime, so the index on (Buch_ID, Datum) serves it.
    bool yearOk = false;
    // When year is not a number, both bounds are bound as empty text.
    const int y = year.trimmed().toInt(&yearOk);
    // The range is half-open: the first of January of the year up to, but not including, the first
    // of January of the next year. This is why the query uses Datum< for the upper bound.
    const QString from = yearOk ? QDate(y, 1, 1).toString(QStringLiteral("yyyy-MM-dd")) : QString();
    const QString to = yearOk ? QDate(y + 1, 1, 1).toString(QStringLiteral("yyyy-MM-dd")) : QString();
    const QueryResult r = db.Query(SqlLines({
                                       QStringLiteral("SELECT MAX(CAST(Nummer AS INTEGER)) M FROM tab_buchungen"),
                                       QStringLiteral("WHERE (Buch_ID=:Buch_ID)"),
                                       QStringLiteral("AND (Datum>=:Von AND Datum<:Bis)"),
                                   }),
                                   {{kBuchId, buchId}, {QStringLiteral("Von"), from}, {QStringLiteral("Bis"), to}});
    // The maximum is read as text, so the year prefix can be compared character by character.
    const QString max = r.RecordCount() == 1 ? r.Field(0, QStringLiteral("M")).trimmed() : QString();
    // With no booking in that year the numbering starts over: year "2010" gives "20100001".
    if (max.isEmpty())
        return year + QStringLiteral("0001");
    // The counter after the year grows past four digits instead of running
    // into the next year: 20109999 is followed by 201010000.
    if (max.size() > year.size() && max.startsWith(year)) {
        bool ok = false;
        // Example: max "20100007" with year "2010" leaves "0007". The counter is 7, and the result
        // is "2010" + "0008".
        const qint64 counter = max.mid(year.size()).toLongLong(&ok);
        if (ok)
            return year + QStringLiteral("%1").arg(counter + 1, 4, 10, QLatin1Char('0'));
    }
    // Used when the maximum does not start with the year text: the number is simply raised by one,
    // so "15" becomes "16".
    return QString::number(max.toLongLong() + 1);
}

int CountRows(const QString& table)
{
    // The table name is appended to the statement text, so it is checked first.
    requireName(table);
    SqliteDb& db = Store();
    if (!db.TableExists(table))
        return 0;
    return db.Query(QStringLiteral("SELECT COUNT(*) N FROM ") + table).Field(0, QStringLiteral("N")).toInt();
}

int CountBuchungen(const QString& buchId, const QString& year)
{
    SqliteDb& db = Store();
    if (!db.TableExists(QStringLiteral("tab_buchungen")))
        return 0;
    // Matches on the year of Datum taken as text by strftime('%Y'), so year must be the four-digit
    // year as text.
    return db.Query(SqlLines({
                        QStringLiteral("SELECT COUNT(*) N FROM tab_Buchungen"),
                        QStringLiteral("WHERE (Buch_ID=:Buch_ID)"),
                        QStringLiteral("AND (strftime('%Y',Datum)=:Jahr)"),
                    }),
                    {{kBuchId, buchId}, {QStringLiteral("Jahr"), year}})
        .Field(0, QStringLiteral("N"))
        .toInt();
}

void RemoveBuch(SqliteDb& db, const QString& buchId)
{
    if (buchId.trimmed().isEmpty())
        throw EStoreError(TStoreFault::EmptyKey, QStringLiteral("Keine \"Buch_ID\" zum Löschen vorhanden!"));
    // The lambda runs on the transaction's connection tx. When any statement throws, the whole
    // removal rolls back.
    RunInTransaction(db, [&](SqliteDb& tx) {
        const SqlParams key = {{kBuchId, buchId}};
        // Own-company and tax-office records of the book go with it.
        QStringList firmen;
        if (tx.TableExists(QStringLiteral("tab_firmen")) && tx.TableExists(QStringLiteral("tab_buecher"))) {
            // The company IDs are read before anything is deleted, because the join finds them
            // through the book row's Unternehmen_ID and Finanzamt_ID, and the book row is deleted
            // last.
            const QueryResult r = tx.Query(
                SqlLines({
                    QStringLiteral("SELECT Firma_ID FROM tab_firmen"),
                    QStringLiteral("LEFT JOIN tab_buecher ON (Unternehmen_ID=Firma_ID) OR (Finanzamt_ID=Firma_ID)"),
                    QStringLiteral("WHERE Buch_ID=:Buch_ID"),
                }),
                key);
            for (int i = 0; i < r.RecordCount(); ++i)
                firmen << r.Field(i, QStringLiteral("Firma_ID"));
        }
        for (const char* table : {"tab_buchungen", "tab_ablage", "tab_listen", "tab_kontoimport", "tab_importregeln"}) {
            const QString t = QLatin1String(table);
            if (tx.TableExists(t))
                tx.Exec(QStringLiteral("DELETE FROM %1 WHERE Buch_ID=:Buch_ID").arg(t), key);
        }
        if (!firmen.isEmpty() && tx.TableExists(QStringLiteral("tab_firmen"))) {
            QStringList names;
            SqlParams ids;
            // One numbered placeholder per ID, because a list cannot be bound as a single value.
            // Two companies give IN (:F0,:F1).
            for (int i = 0; i < firmen.size(); ++i) {
                names << QStringLiteral(":F%1").arg(i);
                ids.append({QStringLiteral("F%1").arg(i), firmen[i]});
            }
            tx.Exec(QStringLiteral("DELETE FROM tab_firmen WHERE Firma_ID IN (%1)").arg(names.join(',')), ids);
        }
        if (tx.TableExists(QStringLiteral("tab_buecher")))
            tx.Exec(QStringLiteral("DELETE FROM tab_buecher WHERE Buch_ID=:Buch_ID"), key);
    });
}

void DeleteBuch(const QString& buchId)
{
    // Runs on the store connection. RemoveBuch nests into an open transaction when there is one.
    zb::RemoveBuch(Store(), buchId);
}

void DeleteBuchung(const QString& buchungId)
{
    deleteByKey(buchungId, QStringLiteral("tab_buchungen"), QStringLiteral("Buchung_ID"));
}

void DeleteAblage(const QString& ablageId)
{
    deleteByKey(ablageId, QStringLiteral("tab_ablage"), QStringLiteral("Ablage_ID"));
}

void DeleteTermin(const QString& terminId)
{
    deleteByKey(terminId, QStringLiteral("tab_termine"), QStringLiteral("Termin_ID"));
}

QString GetBuchBezeichnung(const QString& buchId)
{
    SqliteDb& db = Store();
    if (!db.TableExists(QStringLiteral("tab_buecher")))
        return QString();
    const QueryResult r = db.Query(QStringLiteral("SELECT Bezeichnung FROM tab_buecher WHERE Buch_ID=:Buch_ID"),
                                   {{kBuchId, buchId}});
    // Returns the Field result of row 0, whatever that gives when no book matches.
    return r.Field(0, QStringLiteral("Bezeichnung"));
}

int GetStartjahr(const QString& buchId)
{
    // The year before the current year is the fallback when there is no table, no matching row or
    // no readable stored year.
    int year = zb::Clock::Today().year() - 1;
    SqliteDb& db = Store();
    if (!db.TableExists(QStringLiteral("tab_buecher")))
        return year;
    const QueryResult r = db.Query(QStringLiteral("SELECT Startjahr FROM tab_buecher WHERE Buch_ID=:Buch_ID"),
                                   {{kBuchId, buchId}});
    bool ok = false;
    const int stored = r.Field(0, QStringLiteral("Startjahr")).trimmed().toInt(&ok);
    // A stored value is used only when a row exists and its text reads as an integer.
    return (r.RecordCount() > 0 && ok) ? stored : year;
}

void FillUnternehmenLines(const QString& buchId, QStringList& lines)
{
    // The list is cleared first, so each early return leaves it empty.
    lines.clear();
    SqliteDb& db = Store();
    if (!db.TableExists(QStringLiteral("tab_firmen")))
        return;
    const QueryResult r = db.Query(SqlLines({
                                       QStringLiteral("SELECT * FROM tab_firmen"),
                                       QStringLiteral("LEFT JOIN tab_buecher ON (Buch_ID=:Buch_ID)"),
                                       QStringLiteral("WHERE Firma_ID=Unternehmen_ID"),
                                   }),
                                   {{kBuchId, buchId}});
    if (r.IsEmpty())
        return;
    // Only the first result row is used.
    const QString name = r.Field(0, QStringLiteral("Name"));
    const QString bereich = r.Field(0, QStringLiteral("Bereich"));
    const QString inhaber = r.Field(0, QStringLiteral("Inhaber"));
    // Blank parts are left out, so the list can hold anywhere from zero to three lines.
    if (!name.trimmed().isEmpty())
        lines << name;
    if (!bereich.trimmed().isEmpty())
        lines << bereich;
    if (!inhaber.trimmed().isEmpty())
        lines << QStringLiteral("Inhaber: ") + inhaber;
}

bool SQLDateToStr(const QString& text, QString& display)
{
    const QString t = text.trimmed();
    // The German form d.M.yyyy is tried before the stored yyyy-M-d form. Both are written out as
    // zero-padded dd.MM.yyyy.
    QDate d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
    // On failure display is left as it was, and the function returns false.
    if (!d.isValid())
        return false;
    display = d.toString(QStringLiteral("dd.MM.yyyy"));
    return true;
}

} // namespace zb
