/*
 * Reads and writes the company record that a book links to for each TFirmaTyp. Records live in
 * tab_firmen, and the link is held in the kind's column of tab_buecher. One column table drives
 * reading, UPDATE and INSERT through member pointers, and ColumnsOf drops the bank columns for
 * kinds without bank data. Remarks are stored with CR LF line breaks and read back with LF.
 * SaveFirma updates the remembered row or inserts a new one, then points the book at it, all in
 * one transaction.
 */
#include "core/masterdata/Firmen.h"

#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"

#include <functional>


namespace zb {

namespace {

const QString kFirmen = QStringLiteral("tab_firmen");
const QString kBuecher = QStringLiteral("tab_buecher");

// field is a pointer to the record's member, so one entry serves both reading a column into the
// record and writing it out.
struct Column {
    const char* name;
    QString TFirmaRecord::*field;
    bool bankData; // own company only
};

// The columns in the order the statements list them.
const QList<Column>& Columns()
{
    static const QList<Column> columns = {
        {"Name", &TFirmaRecord::Name, false},
        {"Bereich", &TFirmaRecord::Bereich, false},
        {"Inhaber", &TFirmaRecord::Inhaber, false},
        {"Strasse", &TFirmaRecord::Strasse, false},
        {"Plz", &TFirmaRecord::Plz, false},
        {"Ort", &TFirmaRecord::Ort, false},
        {"Region", &TFirmaRecord::Region, false},
        {"Telefon", &TFirmaRecord::Telefon, false},
        {"Fax", &TFirmaRecord::Fax, false},
        {"Mail", &TFirmaRecord::Mail, false},
        {"Internet", &TFirmaRecord::Internet, false},
        {"UStIdNr", &TFirmaRecord::UStIdNr, true},
        {"Steuernummer", &TFirmaRecord::Steuernummer, false},
        {"Bank", &TFirmaRecord::Bank, true},
        {"BLZ", &TFirmaRecord::BLZ, true},
        {"Konto", &TFirmaRecord::Konto, true},
        {"Kontoinhaber", &TFirmaRecord::Kontoinhaber, true},
        {"IBAN", &TFirmaRecord::IBAN, true},
        {"BIC", &TFirmaRecord::BIC, true},
        {"Bemerkung", &TFirmaRecord::Bemerkung, false},
    };
    return columns;
}

// For kinds without bank data the bank columns are neither read nor written, so their stored
// values stay untouched.
QList<Column> ColumnsOf(TFirmaTyp typ)
{
    QList<Column> out;
    for (const Column& c : Columns())
        if (!c.bankData || FirmaHasBankData(typ))
            out.append(c);
    return out;
}

// CR LF is first folded to LF so existing pairs are not doubled. Example: "a\r\nb" becomes "a\nb"
// and then "a\r\nb" again, not "a\r\r\nb". A lone CR stays as it is.
QString MemoToStore(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

QString StoreToMemo(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

// The row of the kind the book links to, as the program has always read it.
QueryResult QueryLinked(SqliteDb& db, const QString& buchId, TFirmaTyp typ)
{
    return db.Query(SqlLines({
                        QStringLiteral("SELECT tab_firmen.* FROM tab_firmen"),
                        QStringLiteral("LEFT JOIN tab_buecher ON (tab_buecher.Buch_ID=:Buch_ID)"),
                        QStringLiteral("WHERE tab_firmen.Firma_ID=tab_buecher.") + FirmaLinkColumn(typ),
                    }),
                    {{QStringLiteral("Buch_ID"), buchId}});
}

// Fills a fresh record and assigns it only on success, so on false the caller's record and firmaId
// are left as they were.
bool ReadLinked(const QString& buchId, TFirmaTyp typ, TFirmaRecord& record, QString& firmaId)
{
    SqliteDb& db = Store();
    if (!db.TableExists(kFirmen) || !db.TableExists(kBuecher))
        return false;
    const QueryResult r = QueryLinked(db, buchId, typ);
    if (r.IsEmpty())
        return false;
    TFirmaRecord loaded;
    for (const Column& c : ColumnsOf(typ))
        loaded.*c.field = r.Field(0, QString::fromLatin1(c.name));
    loaded.Bemerkung = StoreToMemo(loaded.Bemerkung);
    record = loaded;
    firmaId = r.Field(0, QStringLiteral("Firma_ID"));
    return true;
}

} // namespace

// The stored Typ value is the enumerator's integer plus one.
int FirmaTypValue(TFirmaTyp typ) { return int(typ) + 1; }

QString FirmaLinkColumn(TFirmaTyp typ)
{
    switch (typ) {
    case TFirmaTyp::ftUnternehmen: return QStringLiteral("Unternehmen_ID");
    case TFirmaTyp::ftArbeitsamt: return QStringLiteral("Arbeitsamt_ID");
    case TFirmaTyp::ftFinanzamt: return QStringLiteral("Finanzamt_ID");
    case TFirmaTyp::ftSteuerberater: return QStringLiteral("Steuerberater_ID");
    }
    return QString();
}

bool FirmaHasBankData(TFirmaTyp typ) { return typ == TFirmaTyp::ftUnternehmen; }

// The outputs are reset first, so a false return leaves an empty record and an empty id.
bool LoadFirma(const QString& buchId, TFirmaTyp typ, TFirmaRecord& record, QString& firmaId)
{
    record = TFirmaRecord();
    firmaId.clear();
    return ReadLinked(buchId, typ, record, firmaId);
}

// The other book's id is dropped, so a later SaveFirma with the caller's own id stores a copy
// rather than linking both books to one row. On false the record is not reset.
bool LoadFirmaForTakeover(const QString& fromBuchId, const QString& ownBuchId, TFirmaTyp typ, TFirmaRecord& record)
{
    if (fromBuchId.trimmed().isEmpty() || fromBuchId == ownBuchId)
        return false;
    QString otherId; // never handed out: records are not shared
    return ReadLinked(fromBuchId, typ, record, otherId);
}

QString SaveFirma(const QString& buchId, TFirmaTyp typ, const QString& firmaId, const TFirmaRecord& record)
{
    SqliteDb& db = Store();
    if (!db.TableExists(kFirmen))
        throw EStoreError(TStoreFault::Other, QStringLiteral("Die Datenbank enthält keine Tabelle für die Stammdaten."));

    const QList<Column> columns = ColumnsOf(typ);
    // Only the remark column is converted to the stored CR LF form; all other fields are written
    // as typed.
    auto value = [&](const Column& c) {
        const QString v = record.*c.field;
        return c.field == &TFirmaRecord::Bemerkung ? MemoToStore(v) : v;
    };

    QString written;
    RunInTransaction([&](SqliteDb& tx) {
        QString key = firmaId;
        bool updated = false;
        // The UPDATE runs only with a remembered id, and it counts as done only when Exec reports
        // at least one changed row.
        if (!key.isEmpty()) {
            QStringList lines {QStringLiteral("UPDATE tab_firmen"), QStringLiteral("SET Typ=:Typ")};
            SqlParams params {{QStringLiteral("Typ"), FirmaTypValue(typ)}, {QStringLiteral("Firma_ID"), key}};
            for (const Column& c : columns) {
                const QString name = QString::fromLatin1(c.name);
                // Each parameter is named after its column, so the same name serves in SET and in
                // the bound values.
                lines << QStringLiteral(",%1=:%1").arg(name);
                params.append(qMakePair(name, QVariant(value(c))));
            }
            lines << QStringLiteral("WHERE Firma_ID=:Firma_ID");
            updated = tx.Exec(SqlLines(lines), params) > 0;
        }
        if (!updated) {
            // No record yet, or the remembered one has gone meanwhile.
            key = GetNewID(QStringLiteral("FA"), kFirmen, QStringLiteral("Firma_ID"));
            if (key.isEmpty())
                throw EStoreError(TStoreFault::NoKey, QStringLiteral("Fehler beim Erstellen der \"Firma_ID\"!"));
            QStringList names {QStringLiteral("Firma_ID"), QStringLiteral("Typ")};
            QStringList marks {QStringLiteral(":Firma_ID"), QStringLiteral(":Typ")};
            SqlParams params {{QStringLiteral("Firma_ID"), key}, {QStringLiteral("Typ"), FirmaTypValue(typ)}};
            for (const Column& c : columns) {
                const QString name = QString::fromLatin1(c.name);
                names << name;
                marks << QLatin1Char(':') + name;
                params.append(qMakePair(name, QVariant(value(c))));
            }
            tx.Exec(
                SqlLines({QStringLiteral("INSERT INTO tab_firmen (") + names.join(QLatin1Char(',')) + QLatin1Char(')'),
                          QStringLiteral("VALUES (") + marks.join(QLatin1Char(',')) + QStringLiteral(")")}),
                params);
        }
        // Runs after both update and insert, so the book always points at the key written; its
        // changed-row count is not checked.
        tx.Exec(SqlLines({QStringLiteral("UPDATE tab_buecher"),
                          QStringLiteral("SET ") + FirmaLinkColumn(typ) + QStringLiteral("=:Firma_ID"),
                          QStringLiteral("WHERE Buch_ID=:Buch_ID")}),
                {{QStringLiteral("Firma_ID"), key}, {QStringLiteral("Buch_ID"), buchId}});
        written = key;
    });
    return written;
}

// Pairs of Bezeichnung and Buch_ID for every book except hideBuchId; empty without the table.
QList<QPair<QString, QString>> LoadBuchChoices(const QString& hideBuchId)
{
    QList<QPair<QString, QString>> rows;
    SqliteDb& db = Store();
    if (!db.TableExists(kBuecher))
        return rows;
    const QueryResult r = db.Query(QStringLiteral("SELECT * FROM tab_buecher WHERE Buch_ID<>:Buch_ID"),
                                   {{QStringLiteral("Buch_ID"), hideBuchId}});
    for (int i = 0; i < r.RecordCount(); ++i)
        rows.append({r.Field(i, QStringLiteral("Bezeichnung")), r.Field(i, QStringLiteral("Buch_ID"))});
    return rows;
}

} // namespace zb
