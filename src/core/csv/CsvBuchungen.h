#pragma once
// Export of bookings to a CSV booking file and import of such a file into a
// book. The import is all or nothing: one transaction, rolled back on the
// first line that cannot be stored.

#include "core/bookings/BookingRow.h"

#include <QByteArray>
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
    int zeile = 0;           // line of the failure, counted from 1; 0 for the file as a whole
    QString grund;           // German reason of the failure

    // "Beim Importieren sind Fehler aufgetreten!" and, on a second line,
    // the line number and the reason.
    QString Meldung() const;
};

// Imports the file's bookings into the book, in one transaction on db
// (nested as a savepoint when one is open). Line 1 is skipped whatever it
// holds; empty lines and lines of blanks are skipped. Each further line
// needs eight fields, a readable date, a readable income amount or (when
// the income field is empty) a readable expense amount, and a readable tax
// rate; otherwise the
// import stops, nothing is stored, and the result names the line.
TCsvImportErgebnis CsvImportDaten(SqliteDb& db, const QString& buchId, const QByteArray& bytes);
TCsvImportErgebnis CsvImportDatei(SqliteDb& db, const QString& buchId, const QString& fileName);

} // namespace zb
