#pragma once
// The figures behind the two yearly charts of a book: income and expenses
// per month of one year, and per year from the book's first year to this
// year. Amounts are whole cents, added exactly and checked (a sum too large
// for 64-bit cents is thrown as EStoreError with UeberlaufText); bookings
// with a value that cannot be read count nowhere.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zb {

// One chart's rows: a label per point and the gross sums at that point.
struct TChartReihen {
    QStringList Labels;
    QList<qint64> Einnahmen;   // cents
    QList<qint64> Ausgaben;    // cents

    int Count() const { return int(Labels.size()); }
    // Income minus expenses at point i; a loss is negative. Throws
    // EStoreError (UeberlaufText) when the difference does not fit.
    qint64 Gewinn(int i) const;
};

// "Jan", "Feb", "Mrz", ... "Dez" for month 1..12; empty otherwise.
QString MonatsKurzname(int month);

// The years (four digits, ascending, each once) in which the book has
// dated bookings; empty when the bookings table does not exist.
QStringList LadeChartJahre(const QString& buchId);

// The year the monthly chart starts with: this year when the list has it,
// else the last (latest) one; empty for an empty list.
QString StartChartJahr(const QStringList& jahre, int diesesJahr);

// Twelve months "Jan".."Dez" of the year with the book's income and
// expenses; months without bookings are 0. Returns false (and twelve zero
// months) when the bookings table does not exist.
bool LadeMonatsauswertung(const QString& buchId, int jahr, TChartReihen& reihen);

// First and last year of the comparison: from the book's "Startjahr" (this
// year - 1 when it cannot be read) to this year, but at least the start
// year and the one after it when the start lies in the future.
void VergleichsJahre(const QString& buchId, int diesesJahr, int& von, int& bis);

// One point per year von..bis, labelled with the year, with the book's
// income and expenses of that year; bookings outside those years are left
// out. Returns false (zero points) when the bookings table does not exist.
bool LadeJahresvergleich(const QString& buchId, int diesesJahr, TChartReihen& reihen);

} // namespace zb
