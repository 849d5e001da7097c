#pragma once
// Headless date rules of the month calendar: German holiday
// names per region, Easter Sunday, leap years, month lengths and ISO week
// numbers. No widgets here; the calendar and the date picker build on it.

#include <QDate>
#include <QString>

namespace zb {

namespace HolidayRules {

// Day 0 of the date scale (30 December 1899): the Easter Sunday taken when
// the date cannot be formed.
QDate DayZero();

// Easter Sunday of the year: the Gauss rule with the constants of the years
// 1900 to 2099 (M = 24, N = 5), also used outside that range, with the two
// exceptions (26 April -> 19 April; 25 April -> 18 April when d = 28, e = 6
// and a > 10). Years for which no date can be formed (outside 1 to 9999)
// give DayZero().
QDate EasterSunday(int year);

// Divisible by 4 and (not by 100 or by 400).
bool IsLeapYear(int year);

// 31, 28/29, 31, 30, ...; 0 for a month outside 1 to 12.
int DaysInMonth(int year, int month);

// ISO 8601 week number (weeks run Monday to Sunday; week 1 holds the year's
// first Thursday).
int IsoWeekNumber(const QDate& date);

// Number of holiday table positions (0 to 19) and of regions (0 to 17).
constexpr int kHolidayCount = 20;
constexpr int kRegionCount = 18;

// The name of table position 0 to 19 ("Karfreitag", ...).
QString HolidayTableName(int position);
// The date of table position 0 to 19 in the given year; for position 17
// ("Internationaler Frauentag") 8 March of every year (the year condition is
// applied by HolidayName).
QDate HolidayTableDate(int year, int position);
// Whether position 13 to 19 is named for the region; positions 0 to 12 are
// named for every region.
bool IsPositionInRegion(int position, int region);

// The name of the holiday on the date for the region, or an empty text.
// The first table position whose date equals the date decides; positions 13
// to 19 give their name only for their regions (and "Internationaler
// Frauentag" only in years after 2018), else the result is empty.
QString HolidayName(const QDate& date, int region);

// "Today" for the calendar and the date picker: zb::Clock::Today().
// SetTodayOverride fixes the program clock at noon of the date (an invalid
// date releases it), kept for callers that only deal in dates.
QDate Today();
void SetTodayOverride(const QDate& date);

} // namespace HolidayRules

} // namespace zb
