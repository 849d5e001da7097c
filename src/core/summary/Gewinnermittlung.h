#pragma once
// Income, expenses and profit of one book over a year or one month of it:
// the figures of the year summary beside the booking editor.

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace zb {

// Which kinds of bookings the summary shows (the list's kind filter).
enum class TBuchungsartFilter { Alle = 0, Einnahmen = 1, Ausgaben = 2 };

struct TGewinnSummen {
    qint64 Einnahmen = 0;   // cents, gross
    qint64 Ausgaben = 0;    // cents, gross
    qint64 Gewinn() const { return Einnahmen - Ausgaben; }
};

// First day of the period and first day after it: the whole year when
// month is 0, else that month (1..12) of the year.
void GewinnZeitraum(int year, int month, QDate& von, QDate& bis);

// "Gewinnermittlung 2024" for a year, "März 2011" for a month.
QString GewinnTitel(int year, int month);
// Fixed German month name of month 1..12; empty otherwise.
QString MonatsName(int month);

// Sums the gross amounts of the book's bookings dated within the period
// (month 0 = whole year). Amounts are added exactly in cents; a booking with
// a value that cannot be read counts nowhere (core/money/Buchungswerte.h).
// Returns false (sums zero) when the bookings table does not exist.
// Database errors, and sums too large for 64-bit cents (UeberlaufText), are
// thrown as EStoreError.
bool LadeGewinnSummen(const QString& buchId, int year, int month, TGewinnSummen& summen);

} // namespace zb
