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
// out, as in every statement; ausgelassen receives their count. Throws
// EStoreError (Unencodable) when a text has no Windows-1252 form (cannot
// happen for texts read from the database, which holds nothing else).
QByteArray CsvExportDaten(const std::vector<TBuchungRow>& rows, int* ausgelassen = nullptr);

// What an export wrote.
struct TCsvExportErgebnis {
    int geschrieben = 0;     // bookings written
    int ausgelassen = 0;     // bookings left out because their values cannot be read
};

// Writes the file (replaced as a whole only once it is complete). Throws
// EStoreError: FileError naming the file and the reason when it cannot be
// written, Unencodable as CsvExportDaten.
TCsvExportErgebnis CsvExportSchreiben(const QString& fileName, const std::vector<TBuchungRow>& rows);

// What an import stored.
struct TCsvImportErgebnis {
    int importiert = 0;      // bookings stored
    QMap<int, int> jahre;    // bookings stored per year

    // The year to show after the import: the latest year that received
    // bookings; 0 when none was stored.
    int Jahr() const { return jahre.isEmpty() ? 0 : jahre.lastKey(); }
};

// The first line of every import failure's text.
QString CsvImportFehlerText();

// The largest file the import reads; real statements stay far below it.
constexpr qint64 kMaxCsvDatei = 64 * 1024 * 1024;

// Reads a file for the import: a regular file (or a link to one) of at most
// kMaxCsvDatei bytes. Throws EStoreError (FileError) naming the file and
// the reason otherwise (a folder, a device or pipe, a larger file, a file
// that cannot be read).
QByteArray CsvDateiLesen(const QString& fileName);

// Imports the file's bookings into the book, in one transaction on db
// (nested as a savepoint when one is open). Line 1 is skipped whatever it
// holds; empty lines and lines of blanks are skipped. Each further line
// needs eight fields, a readable date, a readable income amount or (when
// the income field is empty) a readable expense amount, and a readable tax
// rate, and must pass the editor's rules (PruefeBuchungsWerte: a booking
// text, the field limits, storable characters, the largest amount and
// rate); otherwise the import stops and nothing is stored. Each booking is
// stored by the editor's insert (FuegeBuchungEin).
//
// A failure throws EStoreError whose text reads CsvImportFehlerText() and,
// on a second line, "Zeile n: " and the reason (for the file as a whole the
// reason alone): Invalid for a line or file that breaks a rule, the store's
// own fault (with its detail) when the store refuses a line, FileError when
// the file cannot be read.
TCsvImportErgebnis CsvImportDaten(SqliteDb& db, const QString& buchId, const QByteArray& bytes);
TCsvImportErgebnis CsvImportDatei(SqliteDb& db, const QString& buchId, const QString& fileName);

} // namespace zb
