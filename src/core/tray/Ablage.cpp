/*
 * Stores and reads the booking templates of tab_ablage through the shared store. Both reads share
 * one column list and rowOf, so a read template holds the stored kind as a number and its amount
 * and rate in storage form with a decimal point. AblageHinzufuegen turns editor data into that
 * form (comma to point, kind index 0 or 1 to stored 1 or 2) and inserts it in one transaction.
 * AblageAlsBuchungData turns a template back into editor text. When the table is missing, reads
 * answer empty or false and adding answers an empty key.
 */
#include "core/tray/Ablage.h"

#include "core/NumberText.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"

namespace zb {

namespace {
const QString kTable = QStringLiteral("tab_ablage");

// Each read appends its own WHERE and ORDER BY to this list, so a column added here must also be
// read in rowOf.
const QString kSelect = SqlLines({
    QStringLiteral("SELECT Ablage_ID"),
    QStringLiteral(",Buch_ID"),
    QStringLiteral(",Buchungstext"),
    QStringLiteral(",Kategorie"),
    QStringLiteral(",Beleg"),
    QStringLiteral(",Betrag"),
    QStringLiteral(",Steuer"),
    QStringLiteral(",Buchungsart"),
    QStringLiteral("FROM tab_ablage"),
});

TAblageEintrag rowOf(const QueryResult& r, int i)
{
    TAblageEintrag e;
    e.Ablage_ID = r.Field(i, QStringLiteral("Ablage_ID"));
    e.Buch_ID = r.Field(i, QStringLiteral("Buch_ID"));
    e.Buchungstext = r.Field(i, QStringLiteral("Buchungstext"));
    e.Kategorie = r.Field(i, QStringLiteral("Kategorie"));
    e.Beleg = r.Field(i, QStringLiteral("Beleg"));
    e.Betrag = r.Field(i, QStringLiteral("Betrag"));
    e.Steuer = r.Field(i, QStringLiteral("Steuer"));
    // A kind that is not a number falls back to 1 (income) through AblageBuchungsart instead of
    // failing the whole load.
    e.Buchungsart = AblageBuchungsart(r.Field(i, QStringLiteral("Buchungsart")));
    return e;
}
} // namespace

int AblageBuchungsart(const QString& stored)
{
    bool ok = false;
    const int art = stored.trimmed().toInt(&ok);
    // Example: " 2 " gives 2, while "" or "x" gives 1; any other whole number, such as 7, passes
    // through unchanged.
    return ok ? art : 1;
}

QString AblageZahl(const QString& stored)
{
    // The stored decimal point becomes a comma first, then FormatNumberText formats with width 7
    // and 2 decimals, the header's "%7.2f"; "19.5" thus comes out with two decimals and a comma.
    return FormatNumberText(PointToComma(stored), 7, 2);
}

QList<TAblageEintrag> LadeAblage(const QString& buchId)
{
    QList<TAblageEintrag> rows;
    SqliteDb& db = Store();
    if (!db.TableExists(kTable))
        return rows;
    // Keys grow with every addition, so their order is the order of adding.
    const QueryResult r = db.Query(kSelect + QStringLiteral("\r\nWHERE Buch_ID=:Buch_ID\r\nORDER BY Ablage_ID"),
                                   {{QStringLiteral("Buch_ID"), buchId}});
    for (int i = 0; i < r.RecordCount(); ++i)
        rows.append(rowOf(r, i));
    return rows;
}

bool LadeAblageEintrag(const QString& ablageId, TAblageEintrag& eintrag)
{
    SqliteDb& db = Store();
    // A blank key is refused before any query, so it can never match a row.
    if (ablageId.trimmed().isEmpty() || !db.TableExists(kTable))
        return false;
    const QueryResult r = db.Query(kSelect + QStringLiteral("\r\nWHERE Ablage_ID=:Ablage_ID"),
                                   {{QStringLiteral("Ablage_ID"), ablageId}});
    if (r.IsEmpty())
        return false;
    eintrag = rowOf(r, 0);
    return true;
}

QString AblageHinzufuegen(const QString& buchId, const TAblageBuchungData& data, TAblageEintrag* stored)
{
    SqliteDb& db = Store();
    // Only editor kind indexes 0 and 1 are accepted; anything else returns an empty key without
    // throwing.
    if (!db.TableExists(kTable) || (data.Buchungsart != 0 && data.Buchungsart != 1))
        return QString();
    TAblageEintrag e;
    e.Buch_ID = buchId;
    e.Buchungstext = data.Buchungstext;
    e.Kategorie = data.Kategorie;
    e.Beleg = data.Beleg;
    e.Betrag = CommaToPoint(data.Betrag);
    e.Steuer = CommaToPoint(data.Steuer);
    // Editor index 0 is stored as 1 (income) and 1 as 2 (expense), the form rowOf reads back.
    e.Buchungsart = data.Buchungsart + 1;
    bool keyMissing = false;
    // The key is made inside the transaction with the insert; when no key comes back the lambda
    // just returns, and the NoKey error is thrown only after RunInTransaction has returned.
    RunInTransaction([&](SqliteDb& tx) {
        e.Ablage_ID = GetNewID(QStringLiteral("AL"), kTable, QStringLiteral("Ablage_ID"));
        if (e.Ablage_ID.isEmpty()) {
            keyMissing = true;
            return;
        }
        tx.Exec(SqlLines({
                    QStringLiteral("INSERT INTO tab_ablage ("),
                    QStringLiteral("Ablage_ID"),
                    QStringLiteral(",Buch_ID"),
                    QStringLiteral(",Buchungstext"),
                    QStringLiteral(",Kategorie"),
                    QStringLiteral(",Beleg"),
                    QStringLiteral(",Betrag"),
                    QStringLiteral(",Steuer"),
                    QStringLiteral(",Buchungsart"),
                    QStringLiteral(")"),
                    QStringLiteral("VALUES (:Ablage_ID,:Buch_ID,:Buchungstext,:Kategorie,:Beleg,:Betrag,:Steuer,"
                                   ":Buchungsart);"),
                }),
                {{QStringLiteral("Ablage_ID"), e.Ablage_ID},
                 {QStringLiteral("Buch_ID"), e.Buch_ID},
                 {QStringLiteral("Buchungstext"), e.Buchungstext},
                 {QStringLiteral("Kategorie"), e.Kategorie},
                 {QStringLiteral("Beleg"), e.Beleg},
                 {QStringLiteral("Betrag"), e.Betrag},
                 {QStringLiteral("Steuer"), e.Steuer},
                 {QStringLiteral("Buchungsart"), e.Buchungsart}});
    });
    if (keyMissing)
        throw EStoreError(TStoreFault::NoKey, QStringLiteral("Fehler beim Erstellen der \"Ablage_ID\"!"));
    // The caller receives the storage form, with the decimal point, not the editor's text.
    if (stored)
        *stored = e;
    return e.Ablage_ID;
}

TAblageBuchungData AblageAlsBuchungData(const TAblageEintrag& eintrag)
{
    TAblageBuchungData d;
    d.Buchungstext = eintrag.Buchungstext;
    d.Kategorie = eintrag.Kategorie;
    d.Beleg = eintrag.Beleg;
    d.Betrag = AblageZahl(eintrag.Betrag);
    d.Steuer = AblageZahl(eintrag.Steuer);
    // The stored kind 1 or 2 is handed on as is, not converted back to the editor's index.
    d.Buchungsart = eintrag.Buchungsart;
    return d;
}

} // namespace zb
