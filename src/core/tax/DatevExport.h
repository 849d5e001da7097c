#pragma once
// The DATEV Buchungsstapel (EXTF format version 13) of one book and period
// for the tax adviser: one line per booking, accounts from the category
// assignment, money account from the book's settings. A booking that
// cannot be passed on is named, and then no file is written.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zb {

class SqliteDb;

// Columns of format version 13 (125), header fields (31), most bookings per
// file (99,999: seamless-engineering/datev-extf extf.ts, weak).
inline constexpr int kDatevSpalten = 125;
inline constexpr int kDatevKopfFelder = 31;
inline constexpr int kDatevMaxBuchungen = 99999;

// "EXTF_Buchungsstapel_<book>_<yyyyMMdd>_<yyyyMMdd>.csv"; characters of the
// book name other than letters, digits, '-' and '_' become '_'.
QString DatevDateiname(const QString& buchName, const QDate& von, const QDate& bis);

// Belegfeld 1: only letters A-Z/a-z, digits and $ & % * + - / (no blanks,
// umlauts, dots, commas), at most 36 characters.
QString DatevBelegfeld(const QString& beleg);

struct TDatevErgebnis {
    QStringList nichtExportierbar;  // bookings that cannot be passed on, with the reason
    QByteArray daten;               // the file's bytes (Windows-1252); empty when a booking was refused
    int buchungen = 0;
    bool Ok() const { return nichtExportierbar.isEmpty(); }
};

// Builds the batch for the bookings dated von..bis (both included, one
// calendar year). erstellt goes into the header. Throws EStoreError
// (Invalid) with the German reason when no batch can be made at all (the
// period, missing adviser numbers, too many bookings, an account too long,
// a text Windows-1252 cannot hold); bookings that cannot be passed on are
// listed in the result, and then there are no bytes.
TDatevErgebnis DatevExport(SqliteDb& db, const QString& buchId, const QDate& von, const QDate& bis,
                           const QDateTime& erstellt);

// DatevExport, then the file written in one piece (nothing on failure).
// Throws EStoreError: Invalid with the refused bookings listed, FileError
// when the file cannot be written, or DatevExport's errors.
TDatevErgebnis DatevExportSchreiben(SqliteDb& db, const QString& buchId, const QDate& von, const QDate& bis,
                                    const QDateTime& erstellt, const QString& datei);

} // namespace zb
