#pragma once
// The program's one source of "today" and "now". Everything that shows or
// stores the current date or time asks here, so tests can fix the clock.

#include <QDate>
#include <QDateTime>


namespace zb {

class Clock {
public:
    // The local date and time, or the fixed moment while one is set.
    static QDate Today();
    static QDateTime Now();

    // Fixes the clock at the moment (an invalid moment releases it); it
    // stays there until Reset.
    static void SetFixed(const QDateTime& moment);
    static void SetFixedDate(const QDate& date); // at noon of that day
    static void Reset();
    static bool IsFixed();
};

} // namespace zb
