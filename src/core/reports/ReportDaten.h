#pragma once
// A statement as figures: built by the core from the store for one book and
// a period whose two ends are both included, laid out by src/render without
// any further look at the store. Amounts are whole cents; every booking's
// tax and net follow SteuerAnteil (core/money/Money.h) and every sum adds
// these per-booking figures, so all statements, the list and the year
// summary agree to the cent. Bookings with a stored value the program
// cannot read are left out of every sum and counted (core/money/Buchungswerte.h).

#include "core/money/Money.h"
#include "core/reports/ReportRequest.h"
#include "core/reports/ReportSteuer.h"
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

// Gross, tax and net of a group of bookings (each the sum of the bookings'
// own figures).
struct TBetraege {
    qint64 brutto = 0;
    qint64 steuer = 0;
    qint64 netto = 0;
};

// One booking of the detailed statement.
struct TReportBuchung {
    QString nummer;         // stored form
    QDate datum;
    QString buchungstext;
    QString kategorie;
    QString beleg;
    qint64 brutto = 0;      // cents
    qint64 satz = 0;        // hundredths of a percent
    TSteuerAnteil anteil;   // tax and net
};

// The bookings of one calendar month of the period.
struct TReportMonat {
    int jahr = 0;
    int monat = 0;          // 1..12
    std::vector<TReportBuchung> buchungen;
    TBetraege summe;
};

// Sums of one kind of booking in one category.
struct TKategorieSumme {
    QString kategorie;      // empty for bookings without a category
    TBetraege summe;
};

// Income or expenses of the period.
struct TReportTeil {
    std::vector<TReportMonat> monate;           // only when built with rows
    std::vector<TKategorieSumme> kategorien;    // ascending by stored text
    TBetraege summe;
};

struct TReportModell {
    QString buchName;
    bool hatBuchungen = false;   // false: no bookings table
    TReportTeil einnahmen;
    TReportTeil ausgaben;
    TBetraege ergebnis;          // income minus expenses
    int unlesbar = 0;            // bookings left out for unreadable values
    TSteuerFormular steuer;      // the tax forms' lines (rmUStVA, rmAnlageEuer)
};

// What the statement needs.
struct TReportUmfang {
    bool buchungen = false;      // the bookings by month (detailed statement)
    bool sortKategorie = false;  // within a month by category, then date and number
};

// Reads the book's bookings of the period and builds the statement's
// figures. Throws EStoreError on a database error and, with UeberlaufText,
// when a sum leaves the 64-bit range.
TReportModell BaueReportModell(SqliteDb& db, const QString& buchId, const QDate& von, const QDate& bis,
                               const TReportUmfang& umfang);

// The figures a request's statement needs (none for a chart mode). For a
// tax form, throws EStoreError (Invalid) when the form cannot be made (a
// small business's VAT return, a year without a form).
TReportModell BaueReportModell(SqliteDb& db, const QString& buchId, const TReportRequest& request);

} // namespace zb
