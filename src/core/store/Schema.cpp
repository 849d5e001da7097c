/*
 * Holds the fixed layout of the store's six base tables and runs the DDL that builds, extends and
 * indexes them on the Store() connection. tableDefs lists each table with its ordered columns, and
 * createStatement turns one entry into CREATE TABLE text for both CreateTables and
 * CreateTableStatement. UpgradeColumns adds columns through AddColumn, which puts names into SQL
 * only after requireIdentifier accepts them, and then lets other modules create their own tables.
 * CreateIndexes needs the base tables to exist already, since its first four indexes are made
 * without checking.
 */
#include "core/store/Schema.h"

#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"
#include "core/bank/ImportRegeln.h"
#include "core/bank/KontoImport.h"
#include "core/tax/Zuordnung.h"

#include <QRegularExpression>

namespace zb {

namespace {
struct TableDef {
    const char* name;
    QList<QPair<const char*, const char*>> columns; // first one is the key
};

// Built once on first use; the list order is the order in which CreateTables creates the tables.
const QList<TableDef>& tableDefs()
{
    static const QList<TableDef> defs = {
        {"tab_firmen",
         {{"Firma_ID", "VARCHAR(10)"}, {"Typ", "TINYINT"}, {"Name", "VARCHAR(50)"},
          {"Bereich", "VARCHAR(50)"}, {"Inhaber", "VARCHAR(50)"}, {"Strasse", "VARCHAR(50)"},
          {"Plz", "VARCHAR(10)"}, {"Ort", "VARCHAR(50)"}, {"Region", "VARCHAR(50)"},
          {"Telefon", "VARCHAR(20)"}, {"Fax", "VARCHAR(20)"}, {"Mail", "VARCHAR(50)"},
          {"Internet", "VARCHAR(100)"}, {"UStIdNr", "VARCHAR(20)"}, {"Steuernummer", "VARCHAR(20)"},
          {"Bank", "VARCHAR(50)"}, {"BLZ", "VARCHAR(30)"}, {"IBAN", "VARCHAR(30)"},
          {"BIC", "VARCHAR(30)"}, {"Konto", "VARCHAR(30)"}, {"Kontoinhaber", "VARCHAR(50)"},
          {"Bemerkung", "VARCHAR(255)"}}},
        {"tab_buecher",
         {{"Buch_ID", "VARCHAR(10)"}, {"Unternehmen_ID", "VARCHAR(10)"}, {"Arbeitsamt_ID", "VARCHAR(10)"},
          {"Finanzamt_ID", "VARCHAR(10)"}, {"Steuerberater_ID", "VARCHAR(10)"},
          {"Bezeichnung", "VARCHAR(50)"}, {"Startjahr", "VARCHAR(4)"}, {"Beschreibung", "TEXT"}}},
        {"tab_buchungen",
         {{"Buchung_ID", "VARCHAR(10)"}, {"Buch_ID", "VARCHAR(10)"}, {"Nummer", "VARCHAR(8)"},
          {"Datum", "DATE"}, {"Buchungstext", "VARCHAR(100)"}, {"Kategorie", "VARCHAR(100)"},
          {"Beleg", "VARCHAR(30)"}, {"Betrag", "VARCHAR(10)"}, {"Steuer", "VARCHAR(5)"},
          {"Buchungsart", "TINYINT"}, {"Storno", "TINYINT"}, {"Dokument", "VARCHAR(255)"}}},
        {"tab_ablage",
         {{"Ablage_ID", "VARCHAR(10)"}, {"Buch_ID", "VARCHAR(10)"}, {"Buchungstext", "VARCHAR(100)"},
          {"Kategorie", "VARCHAR(100)"}, {"Beleg", "VARCHAR(30)"}, {"Betrag", "VARCHAR(10)"},
          {"Steuer", "VARCHAR(5)"}, {"Buchungsart", "TINYINT"}}},
        {"tab_listen",
         {{"Liste_ID", "VARCHAR(10)"}, {"Buch_ID", "VARCHAR(10)"}, {"Art", "TINYINT"}, {"Namen", "TEXT"}}},
        {"tab_termine",
         {{"Termin_ID", "VARCHAR(10)"}, {"Buch_ID", "VARCHAR(10)"}, {"Datum", "DATE"},
          {"Beschreibung", "VARCHAR(255)"}, {"Erinnerung", "TINYINT"}, {"Tage", "INTEGER"},
          {"Erledigt", "TINYINT"}, {"EndDatum", "DATE"}}},
    };
    return defs;
}

QString createStatement(const TableDef& def)
{
    QStringList lines;
    // For tab_listen this yields the lines "CREATE TABLE tab_listen (", "Liste_ID VARCHAR(10)
    // PRIMARY KEY", ",Buch_ID VARCHAR(10)", ",Art TINYINT" and ",Namen TEXT);". Every column after
    // the first starts with a comma, and the last one closes the statement.
    lines << QStringLiteral("CREATE TABLE %1 (").arg(QLatin1String(def.name));
    for (int i = 0; i < def.columns.size(); ++i) {
        const auto& [name, type] = def.columns[i];
        QString line = i == 0 ? QStringLiteral("%1 %2 PRIMARY KEY").arg(QLatin1String(name), QLatin1String(type))
                              : QStringLiteral(",%1 %2").arg(QLatin1String(name), QLatin1String(type));
        if (i == def.columns.size() - 1)
            line += QStringLiteral(");");
        lines << line;
    }
    return SqlLines(lines);
}

// Table, column and type names are spliced into DDL (they cannot be bound);
// only plain identifiers and type names are accepted.
void requireIdentifier(const QString& text)
{
    // Accepts a name optionally followed by digits in parentheses, so "tab_firmen" and
    // "VARCHAR(255)" pass while "tab firmen" or "a;b" throw.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\([0-9]+\\))?$"));
    if (!re.match(text).hasMatch())
        throw EDatabaseError(QStringLiteral("Ungültiger Name \"%1\".").arg(text));
}
} // namespace

QString CreateTableStatement(const QString& table)
{
    // Matched without regard to case; a name not in the list gives an empty text.
    for (const auto& def : tableDefs())
        if (table.compare(QLatin1String(def.name), Qt::CaseInsensitive) == 0)
            return createStatement(def);
    return QString();
}

bool CreateTables()
{
    SqliteDb& db = Store();
    QStringList failed;
    QString detail;
    // Each table is tried on its own so that one failure does not stop the rest. A table that
    // already exists is left as it is, whatever its columns. Only the first error's detail is
    // kept.
    for (const auto& def : tableDefs()) {
        const QString name = QLatin1String(def.name);
        try {
            if (!db.TableExists(name))
                db.Exec(createStatement(def));
        } catch (const EDatabaseError& e) {
            failed << QStringLiteral("\"%1\"").arg(name);
            if (detail.isEmpty())
                detail = e.FullText();
        }
    }
    if (!failed.isEmpty()) {
        QString text = QStringLiteral("Fehler beim Erstellen folgender Tabellen:\n\n");
        for (const auto& f : failed)
            text += f + QStringLiteral("\r\n");
        throw EStoreError(TStoreFault::Other, text, detail);
    }
    return true;
}

bool AddColumn(const QString& table, const QString& column, const QString& type)
{
    SqliteDb& db = Store();
    // The names are checked before anything else, so a bad name throws even when the table is
    // missing.
    requireIdentifier(table);
    requireIdentifier(column);
    requireIdentifier(type);
    // False only for a missing table; true both when the column was already there and when it is
    // added.
    if (!db.TableExists(table))
        return false;
    const QueryResult info = db.Query(QStringLiteral("PRAGMA table_info(") + table + QStringLiteral(")"));
    // A column already present under any spelling of case counts as there, so calling again is
    // harmless.
    for (int row = 0; row < info.RecordCount(); ++row)
        if (info.Field(row, QStringLiteral("Name")).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    db.Exec(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ") + QStringLiteral("ADD Column ") + column
            + QStringLiteral(" ") + type);
    return true;
}

void UpgradeColumns()
{
    // Tables made by CreateTables already carry these columns, so each call changes only a table
    // that lacks one and does nothing for a missing table.
    AddColumn(QStringLiteral("tab_buchungen"), QStringLiteral("Dokument"), QStringLiteral("VARCHAR(255)"));
    AddColumn(QStringLiteral("tab_buecher"), QStringLiteral("Steuerberater_ID"), QStringLiteral("VARCHAR(10)"));
    AddColumn(QStringLiteral("tab_firmen"), QStringLiteral("IBAN"), QStringLiteral("VARCHAR(30)"));
    AddColumn(QStringLiteral("tab_firmen"), QStringLiteral("BIC"), QStringLiteral("VARCHAR(30)"));
    SteuerTabellenAnlegen(Store());
    KontoImportTabelleAnlegen(Store());
    ImportRegelTabelleAnlegen(Store());
}

void CreateIndexes()
{
    SqliteDb& db = Store();
    // IF NOT EXISTS lets every start run these again; a missing table makes Exec throw.
    const char* const statements[] = {
        "CREATE INDEX IF NOT EXISTS idx_buchungen_buch_datum ON tab_buchungen (Buch_ID, Datum)",
        "CREATE INDEX IF NOT EXISTS idx_ablage_buch ON tab_ablage (Buch_ID)",
        "CREATE INDEX IF NOT EXISTS idx_listen_buch ON tab_listen (Buch_ID)",
        "CREATE INDEX IF NOT EXISTS idx_termine_buch ON tab_termine (Buch_ID)",
    };
    // Afterwards, for each key table present, an index on the key number expression is made, named
    // idx_<table>_key.
    for (const char* s : statements)
        db.Exec(QString::fromLatin1(s));
    // New keys: the highest key number comes from the last index entry.
    for (const zb::KeyIndexDef& k : zb::KeyIndexes())
        if (db.TableExists(QLatin1String(k.table)))
            db.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_%1_key ON %1 (%2)")
                        .arg(QLatin1String(k.table),
                             zb::KeyNumberSql(QLatin1String(k.prefix), QLatin1String(k.keyColumn))));
}

} // namespace zb
