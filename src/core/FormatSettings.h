#pragma once
// The process-wide date and number formats. SetupFormatSettings() is called
// first at start-up and makes the German formats the default for every
// QLocale in the process; the helpers below use the same fixed formats
// whether or not it has run.
//
//   dates        "dd.MM.yyyy", long "dddd, d. MMMM yyyy" (German names)
//   times        "hh:mm", long "hh:mm:ss", no AM/PM texts
//   numbers      decimal comma, thousands separator "."; a thousands
//                separator is not accepted when reading a number

#include <QDate>
#include <QLocale>
#include <QString>

namespace zb {

void SetupFormatSettings();

// The locale every conversion in the program uses.
QLocale ProgramLocale();

QString FormatDate(const QDate& date);          // "01.02.2024"
QString FormatLongDate(const QDate& date);      // "Donnerstag, 1. Februar 2024"
QString FormatTime(const QTime& time);          // "09:05"
QString SQLDateFormat(const QDate& date);       // "2024-02-01"

// Reads "d.M.yyyy" (leading zeros optional, blanks around each part
// ignored). A one- or two-digit year is the year with those last digits
// nearest to today's year (from 50 years back to 49 ahead), so "1.2.24"
// is 1 February 2024. "1.2" (no year at all) is in the current year. An
// impossible date (31.02.2024), an empty or partly blank mask ("01.02.    ")
// and any other form give false and leave date unchanged.
bool StrToDate(const QString& text, QDate& date);
// The same with an explicit "today", for the two-digit year window.
bool StrToDate(const QString& text, QDate& date, const QDate& today);

// Reads a number after PointToComma with the decimal comma: an optional
// sign, digits and at most one comma; no thousands separator, no exponent.
bool TryStrToFloat(const QString& text, double& value);

} // namespace zb
