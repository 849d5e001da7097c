/*
 * Counts the rows of six tables and gives the file size for the information dialog, and compacts
 * the database with VACUUM. Counting never throws. A closed connection, a missing table or a
 * failed query leaves that entry's gezaehlt false, and the other entries are still counted.
 */
#include "core/maintenance/DatenbankInfo.h"

#include "core/NumberText.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"

#include <QFileInfo>


namespace zb {

QList<TTabellenZaehlung> TabellenZaehlen(SqliteDb& db)
{
    QList<TTabellenZaehlung> list {
        {QStringLiteral("Zahlborde: "), QStringLiteral("tab_buecher")},
        {QStringLiteral("Buchungen: "), QStringLiteral("tab_buchungen")},
        {QStringLiteral("Buchungsablage: "), QStringLiteral("tab_ablage")},
        {QStringLiteral("Listen: "), QStringLiteral("tab_listen")},
        {QStringLiteral("Firmen: "), QStringLiteral("tab_firmen")},
        {QStringLiteral("Termine: "), QStringLiteral("tab_termine")},
    };
    // With the connection closed every entry keeps gezaehlt false, and the dialog shows the labels
    // alone.
    if (!db.IsOpen())
        return list;
    for (TTabellenZaehlung& z : list) {
        try {
            if (!db.TableExists(z.tabelle))
                continue;
            // The table names are the fixed ones above, never input.
            const QueryResult r = db.Query(QStringLiteral("SELECT COUNT(*) AS Anzahl FROM ") + z.tabelle);
            bool ok = false;
            // When the value cannot be read as an integer, the entry stays uncounted rather than
            // showing 0.
            const qint64 n = r.Int64(0, QStringLiteral("Anzahl"), &ok);
            if (ok) {
                z.gezaehlt = true;
                z.anzahl = n;
            }
        } catch (const EStoreError&) {
            // The label keeps its bare prefix.
        }
    }
    return list;
}

qint64 DateiGroesse(const QString& path)
{
    const QFileInfo info(path);
    // isFile is false for a folder as well as for a missing path, so both give -1.
    return info.isFile() ? info.size() : -1;
}

QString DateiGroesseText(const QString& path)
{
    const qint64 size = DateiGroesse(path);
    return size < 0 ? QString() : FormatBytes(size);
}

void DatenbankKomprimieren(SqliteDb& db)
{
    try {
        db.Exec(QStringLiteral("VACUUM"));
    } catch (const EStoreError& e) {
        // The engine's text moves into the detail, ahead of any detail it already had, so the user
        // sees the fixed message and can still read the cause.
        throw EStoreError(e.Fault(), QStringLiteral("Fehler bei der Freigabe von Speicherplatz!"),
                          e.Detail().isEmpty() ? e.Text() : e.Text() + QLatin1Char('\n') + e.Detail());
    }
}

} // namespace zb
