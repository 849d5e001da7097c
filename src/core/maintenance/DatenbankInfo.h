#pragma once
// What the database information dialog shows: the row count of each table
// (all books together) and the size of the file, and the compaction of the
// file. Counting and compacting run on the connection given.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace zb {

class SqliteDb;


struct TTabellenZaehlung {
    QString beschriftung;   // "Zahlborde: "
    QString tabelle;        // "tab_buecher"
    bool gezaehlt = false;  // false when the table is missing or the query failed
    qint64 anzahl = 0;
};

// The six tables in the order the dialog lists them.
QList<TTabellenZaehlung> TabellenZaehlen(SqliteDb& db);

// Size of the file in bytes; -1 when it cannot be found.
qint64 DateiGroesse(const QString& path);
// FormatBytes of the size, empty text when the file cannot be found.
QString DateiGroesseText(const QString& path);

// Runs VACUUM on db (which must have no transaction open). Throws
// EStoreError "Fehler bei der Freigabe von Speicherplatz!" with the
// engine's fault and its text as the detail when the engine refused.
void DatenbankKomprimieren(SqliteDb& db);

} // namespace zb
