#pragma once
// The bookings and sums the statements show, read from the store for one
// book and a period whose two ends are both included. All amounts are exact
// cents; nothing is summed through binary floats.

#include "core/store/SqliteDb.h"

#include <QDate>
#include <QString>
#include <vector>

namespace zb {

// Kinds of booking.
enum : int { kArtEinnahme = 1, kArtAusgabe = 2 };

// The book's name; empty when the table or the book is missing.
QString LadeBuchName(SqliteDb& db, const QString& buchId);

// Whether there is a bookings table to read from.
bool ReportHatBuchungen(SqliteDb& db);

// Sums of one kind of booking in one category: the gross sum, the net sum
// (each booking's exact net gross*100/(100+rate), summed exactly and then
// rounded) and the tax (gross sum minus the exact net sum, rounded).
struct TKategorieSumme {
    QString kategorie;   // empty for bookings without a category
    qint64 summe = 0;
    qint64 netto = 0;
    qint64 mwst = 0;
};

// Per kind (income, expense): the categories in ascending order of their
// stored text, and the sums over all categories of that kind.
struct TReportSummen {
    std::vector<TKategorieSumme> einnahmen;
    std::vector<TKategorieSumme> ausgaben;
    TKategorieSumme einnahmenGesamt;   // exact over all bookings, then rounded
    TKategorieSumme ausgabenGesamt;
};

// Both kinds from one read of the period's rows, added up in whole cents
// (see ReportSummenAkku.h). Zero sums and no categories when the table is
// missing. Stored amounts that are no number count as 0.
TReportSummen LadeReportSummen(SqliteDb& db, const QString& buchId, const QDate& von, const QDate& bis);

// A booking row of the detailed statement, as stored.
struct TReportBuchung {
    QString nummer;
    QString datum;          // "yyyy-mm-dd" as stored
    QString buchungstext;
    QString kategorie;
    QString beleg;
    QString betrag;         // stored amount text
    QString steuer;         // stored rate text
};

// The bookings of one kind, by date and number, or with sortKategorie by
// month and within it by category (date and number breaking ties).
std::vector<TReportBuchung> LadeReportBuchungen(SqliteDb& db, const QString& buchId, const QDate& von,
                                                const QDate& bis, int art, bool sortKategorie);

} // namespace zb
