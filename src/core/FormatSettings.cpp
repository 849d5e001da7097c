/*
 * Holds the German locale and the fixed text formats for dates, times and numbers, and checks
 * dates and decimal numbers by hand, so only the plain forms get through before Qt converts them.
 */
#include "core/FormatSettings.h"

#include "core/Clock.h"
#include "core/NumberText.h"

#include <QStringList>
#include <QTime>

#include <cmath>

namespace zb {

QLocale ProgramLocale()
{
    QLocale locale(QLocale::German, QLocale::Germany);
    // Group separators are written but never accepted when reading.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    return locale;
}

void SetupFormatSettings()
{
    QLocale::setDefault(ProgramLocale());
}

QString FormatDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString FormatLongDate(const QDate& date)
{
    return date.isValid() ? ProgramLocale().toString(date, QStringLiteral("dddd, d. MMMM yyyy")) : QString();
}

QString FormatTime(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("hh:mm")) : QString();
}

QString SQLDateFormat(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

namespace {

// A part is 1 to maxDigits ASCII digits after trimming; a sign, an inner blank or any other digit
// character fails.
bool ReadPart(const QString& part, int maxDigits, int& value)
{
    const QString p = part.trimmed();
    if (p.isEmpty() || p.size() > maxDigits)
        return false;
    for (QChar c : p)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    value = p.toInt();
    return true;
}

} // namespace

bool StrToDate(const QString& text, QDate& date)
{
    return StrToDate(text, date, zb::Clock::Today());
}

bool StrToDate(const QString& text, QDate& date, const QDate& today)
{
    // "1.2" is a date in the current year; "1.2." or "01.02.    " (a mask
    // whose year was left blank) is incomplete.
    const QStringList parts = text.split(QLatin1Char('.'));
    // Two parts mean no year was given; more than two dots, or none, is no date.
    if (parts.size() != 2 && parts.size() != 3)
        return false;

    int day = 0, month = 0, year = today.year();
    if (!ReadPart(parts[0], 2, day) || !ReadPart(parts[1], 2, month))
        return false;
    if (parts.size() == 3) {
        const QString y = parts[2].trimmed();
        // A three-digit year is ambiguous and refused; a four-digit year 0000 is refused below.
        if (y.size() == 3 || !ReadPart(y, 4, year))
            return false;
        if (y.size() <= 2) {
            // Nearest year with these last two digits: today-50 .. today+49.
            const int base = today.year() - 50;
            // The double remainder keeps the offset from base within 0..99 although % can be
            // negative: with today in 2026 the base is 1976, so "24" gives 1976 + 48 = 2024 and
            // "80" gives 1980.
            year = base + ((year - base) % 100 + 100) % 100;
        } else if (year == 0) {
            return false;
        }
    }
    const QDate result(year, month, day);
    if (!result.isValid())
        return false;
    date = result;
    return true;
}

bool TryStrToFloat(const QString& text, double& value)
{
    const QString t = PointToComma(text);
    // The same plain decimal form the amount helpers read.
    int digits = 0, commas = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        // Only ASCII digits count, and a sign is allowed only at the first place, so "1,5", "-3"
        // and "+,5" pass the scan while "1e3" and "1 5" do not.
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == QLatin1Char(','))
            ++commas;
        else if (i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-')))
            continue;
        else
            return false;
    }
    if (digits == 0 || commas > 1)
        return false;
    bool ok = false;
    const double v = ProgramLocale().toDouble(t, &ok);
    // A result that is not finite is refused as well.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace zb
