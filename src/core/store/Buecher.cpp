/*
 * Reads and writes rows of tab_buecher through the shared store, converting the description
 * between the editor's LF line breaks and the stored CR LF. Every write runs in a transaction.
 * CreateBuch puts the limit check, the key creation and the insert into one transaction, so a
 * failure at any step writes nothing. InsertBuch writes under a key the caller supplies, with no
 * limit check.
 */
#include "core/store/Buecher.h"

#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"

#include <QDate>
#include <QRegularExpression>

namespace zb {

namespace {
// The description is kept with CR LF line breaks in the file, as every
// other multi-line text of the program; the editor works with LF.
QString memoToStore(const QString& text)
{
    QString out = text;
    // Existing CR LF pairs are collapsed first so they do not become CR CR LF; for example,
    // "a\r\nb\nc" ends as "a\r\nb\r\nc".
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

QString storeToMemo(const QString& text)
{
    QString out = text;
    // Only CR LF pairs are narrowed; a lone CR stays in the text.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}
} // namespace

bool IsValidStartjahr(const QString& text)
{
    // The pattern rejects signs, blanks and other lengths that toInt alone would accept; being
    // static, it is built once.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(text).hasMatch())
        return false;
    // The date check still rejects "0000", since QDate has no year 0.
    return QDate(text.toInt(), 1, 1).isValid();
}

QList<QPair<QString, TBuchDaten>> LoadBuchRows()
{
    QList<QPair<QString, TBuchDaten>> rows;
    SqliteDb& db = Store();
    // A store without the table yields an empty list instead of a query error.
    if (!db.TableExists(QStringLiteral("tab_buecher")))
        return rows;
    QueryResult r = db.Query(QStringLiteral("SELECT * FROM tab_buecher"));
    for (r.First(); !r.Eof(); r.Next()) {
        TBuchDaten data {r.FieldByName(QStringLiteral("Buch_ID")), r.FieldByName(QStringLiteral("Startjahr"))};
        rows.append({r.FieldByName(QStringLiteral("Bezeichnung")), data});
    }
    return rows;
}

bool LoadBuch(const QString& buchId, TBuchRecord& record)
{
    const QueryResult r = Store().Query(QStringLiteral("SELECT * FROM tab_buecher WHERE Buch_ID = :Buch_ID"),
                                        {{QStringLiteral("Buch_ID"), buchId}});
    // With no row, record is left untouched.
    if (r.IsEmpty())
        return false;
    record.Bezeichnung = r.Field(0, QStringLiteral("Bezeichnung"));
    record.Startjahr = r.Field(0, QStringLiteral("Startjahr"));
    // The stored CR LF breaks are turned back into the LF the editor works with.
    record.Beschreibung = storeToMemo(r.Field(0, QStringLiteral("Beschreibung")));
    return true;
}

void UpdateBuch(const QString& buchId, const TBuchRecord& record)
{
    // The first booking year of an existing book is never written.
    RunInTransaction([&](SqliteDb& db) {
        // Startjahr is left out of SET, so record.Startjahr is ignored here.
        db.Exec(SqlLines({
                    QStringLiteral("UPDATE tab_buecher"),
                    QStringLiteral("SET Bezeichnung=:Bezeichnung"),
                    QStringLiteral(",Beschreibung=:Beschreibung"),
                    QStringLiteral("WHERE Buch_ID=:Buch_ID"),
                }),
                {{QStringLiteral("Bezeichnung"), record.Bezeichnung},
                 {QStringLiteral("Beschreibung"), memoToStore(record.Beschreibung)},
                 {QStringLiteral("Buch_ID"), buchId}});
    });
}

namespace {
// Runs inside the caller's transaction; record.Startjahr is written as given, without being
// checked here.
void insertBuch(SqliteDb& db, const QString& buchId, const TBuchRecord& record)
{
    // Own company and tax office start as empty text, employment office and
    // tax adviser as NULL (not listed).
    db.Exec(SqlLines({
                QStringLiteral("INSERT INTO tab_buecher ("),
                QStringLiteral("Buch_ID"),
                QStringLiteral(",Unternehmen_ID"),
                QStringLiteral(",Finanzamt_ID"),
                QStringLiteral(",Bezeichnung"),
                QStringLiteral(",Startjahr"),
                QStringLiteral(",Beschreibung"),
                QStringLiteral(")"),
                QStringLiteral("VALUES ("),
                QStringLiteral(":Buch_ID"),
                QStringLiteral(",:Unternehmen_ID"),
                QStringLiteral(",:Finanzamt_ID"),
                QStringLiteral(",:Bezeichnung"),
                QStringLiteral(",:Startjahr"),
                QStringLiteral(",:Beschreibung"),
                QStringLiteral(");"),
            }),
            {{QStringLiteral("Buch_ID"), buchId},
             {QStringLiteral("Unternehmen_ID"), QStringLiteral("")},
             {QStringLiteral("Finanzamt_ID"), QStringLiteral("")},
             {QStringLiteral("Bezeichnung"), record.Bezeichnung},
             {QStringLiteral("Startjahr"), record.Startjahr},
             {QStringLiteral("Beschreibung"), memoToStore(record.Beschreibung)}});
}

int countBuecher(SqliteDb& db)
{
    if (!db.TableExists(QStringLiteral("tab_buecher")))
        return 0;
    // COUNT(*) always returns one row, so row 0 is read without an empty check.
    return int(db.Query(QStringLiteral("SELECT COUNT(*) N FROM tab_buecher")).Int64(0, QStringLiteral("N")));
}
} // namespace

void InsertBuch(const QString& buchId, const TBuchRecord& record)
{
    RunInTransaction([&](SqliteDb& db) { insertBuch(db, buchId, record); });
}

bool BuchLimitReached(SqliteDb& db)
{
    // The >= also treats a store that already holds more than kMaxBuecher books as full.
    return countBuecher(db) >= kMaxBuecher;
}

QString CreateBuch(SqliteDb& db, const TBuchRecord& record)
{
    QString buchId;
    // Any throw inside the lambda leaves the transaction, so neither the key nor the row is kept.
    RunInTransaction(db, [&](SqliteDb& tx) {
        if (BuchLimitReached(tx))
            throw EStoreError(TStoreFault::LimitReached,
                              QStringLiteral("Mit diesem Programm können Sie max. 10 Zahlborde anlegen!"));
        buchId = NewID(tx, QStringLiteral("RB"), QStringLiteral("tab_buecher"), QStringLiteral("Buch_ID"));
        // NewID reporting failure by an empty key is turned into an error here, before any insert.
        if (buchId.isEmpty())
            throw EStoreError(TStoreFault::NoKey, QStringLiteral("Fehler beim Erstellen der \"Buch_ID\"!"));
        insertBuch(tx, buchId, record);
    });
    // Reached only when the whole transaction succeeded, so the returned key always names a
    // written row.
    return buchId;
}

} // namespace zb
