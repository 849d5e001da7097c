/*
 * Computes the dates of a fixed table of twenty holiday positions for a year and names the holiday
 * on a date for a region. Movable feasts are offsets from Easter Sunday, the November days are
 * counted back from 25 December, and the rest are fixed dates. HolidayName walks the table in
 * order and asks IsPositionInRegion about the positions that only some regions keep. Today and
 * SetTodayOverride pass through to the program clock.
 */
#include "core/HolidayRules.h"

#include "core/Clock.h"

namespace zb {

namespace HolidayRules {

namespace {
// Indexed by table position; the order must match the cases of HolidayTableDate.
const char* const kNames[kHolidayCount] = {
    "Karfreitag",
    "Ostersonntag",
    "Ostermontag",
    "Christi Himmelfahrt",
    "Pfingstsonntag",
    "Pfingstmontag",
    "Neujahr",
    "Tag der Arbeit",
    "Tag der Deutschen Einheit",
    "1. Weihnachtsfeiertag",
    "2. Weihnachtsfeiertag",
    "Totensonntag",
    "Volkstrauertag",
    "Allerheiligen",
    "Buß- und Bettag",
    "Fronleichnam",
    "Heilige 3 Könige",
    "Internationaler Frauentag",
    "Mariä Himmelfahrt",
    "Reformationstag",
};

// Builds a date on the classic date scale: only years 1 to 9999 can be formed.
QDate formDate(int year, int month, int day)
{
    // Outside 1 to 9999 an invalid date is returned, so those years get no fixed holidays.
    if (year < 1 || year > 9999)
        return QDate();
    return QDate(year, month, day);
}

// Days back from 25 December to the last Sunday before it: 1 (Monday) .. 7 (Sunday).
int daysAfterLastSunday(const QDate& christmas)
{
    // When Christmas falls on a Sunday the result is 7, so the last Sunday before it is 18
    // December and not 25 December itself.
    return christmas.dayOfWeek(); // Qt: Monday = 1 .. Sunday = 7
}
} // namespace

QDate DayZero() { return QDate(1899, 12, 30); }

QDate EasterSunday(int year)
{
    const int a = year % 19;
    const int b = year % 4;
    const int c = year % 7;
    // For 2024: a = 10, b = 0, c = 1, d = 4 and e = 5, so day = 31 and Easter is 31 March.
    const int d = (19 * a + 24) % 30;
    const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
    int day = d + e + 22;
    int month = 3;
    if (day > 31) {
        day = d + e - 9;
        month = 4;
    }
    if (month == 4 && day == 26)
        day = 19;
    else if (month == 4 && day == 25 && d == 28 && e == 6 && a > 10)
        day = 18;
    const QDate easter = formDate(year, month, day);
    return easter.isValid() ? easter : DayZero();
}

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return kDays[month - 1];
}

int IsoWeekNumber(const QDate& date)
{
    return date.weekNumber();
}

QString HolidayTableName(int position)
{
    if (position < 0 || position >= kHolidayCount)
        return QString();
    return QString::fromUtf8(kNames[position]);
}

QDate HolidayTableDate(int year, int position)
{
    const QDate e = EasterSunday(year);
    const QDate x = formDate(year, 12, 25);
    // x - w is the last Sunday before 25 December, and Totensonntag, Volkstrauertag and Buß- und
    // Bettag are counted back from it: in 2026, 25 December is a Friday (w = 5), which gives 22,
    // 15 and 18 November.
    const int w = x.isValid() ? daysAfterLastSunday(x) : 0;
    switch (position) {
    case 0: return e.addDays(-2);
    case 1: return e;
    case 2: return e.addDays(1);
    // Easter + 39, + 49 and + 50 give Christi Himmelfahrt, Pfingstsonntag and Pfingstmontag; + 60
    // further down gives Fronleichnam.
    case 3: return e.addDays(39);
    case 4: return e.addDays(49);
    case 5: return e.addDays(50);
    case 6: return formDate(year, 1, 1);
    case 7: return formDate(year, 5, 1);
    case 8: return formDate(year, 10, 3);
    case 9: return x;
    case 10: return formDate(year, 12, 26);
    case 11: return x.isValid() ? x.addDays(-w - 28) : QDate();
    case 12: return x.isValid() ? x.addDays(-w - 35) : QDate();
    case 13: return formDate(year, 11, 1);
    case 14: return x.isValid() ? x.addDays(-w - 32) : QDate();
    case 15: return e.addDays(60);
    case 16: return formDate(year, 1, 6);
    case 17: return formDate(year, 3, 8);
    case 18: return formDate(year, 8, 15);
    case 19: return formDate(year, 10, 31);
    default: return QDate();
    }
}

bool IsPositionInRegion(int position, int region)
{
    auto in = [region](std::initializer_list<int> set) {
        for (int r : set)
            if (r == region)
                return true;
        return false;
    };
    switch (position) {
    case 13: return in({1, 2, 10, 11, 12, 17});
    case 14: return in({13, 17});
    case 15: return in({3, 10, 13, 16, 17});
    case 16: return in({1, 2, 14, 17});
    case 17: return in({3, 17});
    case 18: return in({2, 12, 17});
    case 19: return in({4, 8, 13, 14, 16, 17});
    // Positions 0 to 12 hold in every region, and a position outside 0 to 19 holds in none.
    default: return position >= 0 && position <= 12;
    }
}

QString HolidayName(const QDate& date, int region)
{
    if (!date.isValid())
        return QString();
    const int year = date.year();
    for (int pos = 0; pos < kHolidayCount; ++pos) {
        if (HolidayTableDate(year, pos) != date)
            continue;
        // The first equal position decides, whether it is named or not.
        if (pos <= 12)
            return HolidayTableName(pos);
        if (!IsPositionInRegion(pos, region))
            return QString();
        // The table gives 8 March for every year; the name is held back up to 2018.
        if (pos == 17 && year <= 2018)
            return QString();
        return HolidayTableName(pos);
    }
    return QString();
}

QDate Today()
{
    return zb::Clock::Today();
}

void SetTodayOverride(const QDate& date)
{
    zb::Clock::SetFixedDate(date);
}

} // namespace HolidayRules

} // namespace zb
