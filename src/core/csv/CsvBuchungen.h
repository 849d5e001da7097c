#pragma once
// Export of bookings to a CSV booking file and import of such a file into a
// book. The import is all or nothing: one transaction, rolled back on the
// first line that cannot be stored.

#include "core/bookings/BookingRow.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace zb {

class SqliteDb;


// The eight fields of a booking as the export writes them: number without
// dash, date dd.mm.yyyy, text, category, receipt, income or expense amount
// (the other empty) and the tax rate, amounts with decimal comma.
QStringList CsvFelderDerBuchung(const TBuchungRow& row);

// The whole file: header and one line per row, in Windows-1252 with CR LF.
// Rows whose stored values cannot be read (TBuchungRow::Lesbar) are left
// out, as in every statement; ausgelassen receives their count. False when
// a text has no Windows-1252 form (cannot happen for texts read from the
// database, which holds nothing else).
bool CsvExportDaten(const std::vector<TBuchungRow>& rows, QByteArray& bytes, int* ausgelassen = nullptr);

// Writes the file (replaced as a whole only once it is complete). On
// failure, fehler holds a German reason.
bool CsvExportSchreiben(const QString& fileName, const std::vector<TBuchungRow>& rows, QString* fehler = nullptr,
                        int* ausgelassen = nullptr);

struct TCsvImportErgebnis {
    bool ok = false;
    int importiert = 0;      // bookings stored (0 after a failure)
    QMap<int, int> jahre;    // bookings stored per year
    int zeile = 0;           // line of the failure, counted from 1; 0 for the file as a whole
    QString grund;           // German reason of the failure

    // "Beim Importieren sind Fehler aufgetreten!" and, on a second line,
    // the line number and the reason.
    QString Meldung() const;
    // The year to show after the import: the latest year that received
    // bookings; 0 when none was stored.
    int Jahr() const { return jahre.isEmpty() ? 0 : jahre.lastKey(); }
};

// The largest file the import reads; real statements stay far below it.
constexpr qint64 kMaxCsvDatei = 64 * 1024 * 1024;

// Reads a file for the import: a regular file (or a link to one) of at most
// kMaxCsvDatei bytes. False with a German reason in fehler otherwise (a
// folder, a device or pipe, a larger file, a file that cannot be read).
bool CsvDateiLesen(const QString& fileName, QByteArray& bytes, QString& fehler);

// Imports the file's bookings into the book, in one transaction on db
// (nested as a savepoint when one is open). Line 1 is skipped whatever it
// holds; empty lines and lines of blanks are skipped. Each further line
// needs eight fields, a readable date, a readable income amount or (when
// the income field is empty) a readable expense amount, and a readable tax
// rate, and must pass the editor's rules (PruefeBuchungsWerte: a booking
// text, the field limits, storable characters, the largest amount and
// rate); otherwise the import stops, nothing is stored, and the result
// names the line and the field. Each booking is stored by the editor's
// insert (FuegeBuchungEin).
TCsvImportErgebnis CsvImportDaten(SqliteDb& db, const QString& buchId, const QByteArray& bytes);
TCsvImportErgebnis CsvImportDatei(SqliteDb& db, const QString& buchId, const QString& fileName);

} // namespace zb
