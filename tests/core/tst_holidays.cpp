// Headless tests of the holiday rules: Easter, the holiday
// table per region, leap years, month lengths and ISO week numbers.

#include "TestMain.h"

#include "core/HolidayRules.h"

#include <QSet>

using namespace zb;

using namespace HolidayRules;

namespace {

// Independent Gregorian Easter computation (anonymous Gregorian algorithm,
// Meeus / Jones / Butcher), valid for every Gregorian year.
QDate meeusEaster(int year)
{
    // Steps of the anonymous Gregorian algorithm, traced for 2024: a = 10, b = 20, c = 24, d = 5,
    // e = 0, f = 1, g = 6, h = 214 % 30 = 4, i = 6, k = 0, l = 40 % 7 = 5, m = 0, so month = 123 /
    // 31 = 3 and day = 123 % 31 + 1 = 31, which gives 31 March, the row expected in
    // easterEdgeCases_data.
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = ((h + l - 7 * m + 114) % 31) + 1;
    return QDate(year, month, day);
}

// The region sets of positions 13 to 19, written out again here.
QSet<int> regionsOf(int position)
{
    // Only positions 13 to 19 have their own sets. In none of them is region 0, and region 17 is
    // in each of them, which fits the counts of 13 and 20 named days in region0NamesOnlyThirteen.
    switch (position) {
    case 13: return {1, 2, 10, 11, 12, 17};
    case 14: return {13, 17};
    case 15: return {3, 10, 13, 16, 17};
    case 16: return {1, 2, 14, 17};
    case 17: return {3, 17};
    case 18: return {2, 12, 17};
    case 19: return {4, 8, 13, 14, 16, 17};
    default: break;
    }
    // Any other position yields the full set of regions 0 to 17. regionSets only asks for
    // positions from 13 upward.
    QSet<int> all;
    for (int r = 0; r < 18; ++r)
        all.insert(r);
    return all;
}

// Monday of the row that holds the given day in a Monday-first month grid.
QDate rowMonday(const QDate& date)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so 1 - dayOfWeek steps back to Monday.
    // Tuesday 31 December 2024 (day 2) moves back one day to 30 December, and a Monday stays where
    // it is.
    return date.addDays(1 - date.dayOfWeek());
}

} // namespace

// QtTest runs the private slots in the order they are declared. Each slot ending in _data fills
// the table of rows for the slot of the same name without that suffix.
class TestHolidays : public QObject {
    Q_OBJECT
private slots:
    void easterEdgeCases_data();
    void easterEdgeCases();
    void easterMatchesMeeus1900To2099();
    void easterExceptions();
    void easterDayZeroFallback();

    void holidayNames_data();
    void holidayNames();
    void regionSets();
    void region17NamesEveryPosition();
    void region0NamesOnlyThirteen();
    void frauentag();
    void ascensionOnFirstOfMay2008();
    void dayZeroYearsAndTablePositions();

    void leapYear();
    void daysInMonth();
    void isoWeeks();
    void weekColumns();
    void todayOverride();
};

void TestHolidays::easterEdgeCases_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("expected");
    // 23 March 2008 is one of the earliest Easters in the span. 25 April 2038 is the latest date
    // Gregorian Easter can take.
    QTest::newRow("2008") << 2008 << QDate(2008, 3, 23);
    QTest::newRow("2019") << 2019 << QDate(2019, 4, 21);
    QTest::newRow("2024") << 2024 << QDate(2024, 3, 31);
    QTest::newRow("2025") << 2025 << QDate(2025, 4, 20);
    QTest::newRow("2000") << 2000 << QDate(2000, 4, 23);
    QTest::newRow("2038") << 2038 << QDate(2038, 4, 25);
}

void TestHolidays::easterEdgeCases()
{
    QFETCH(int, year);
    QFETCH(QDate, expected);
    QCOMPARE(EasterSunday(year), expected);
    // Whatever the date arithmetic does, the result must be a Sunday (7).
    QCOMPARE(EasterSunday(year).dayOfWeek(), 7);
}

void TestHolidays::easterMatchesMeeus1900To2099()
{
    // Checks 200 years against the separate algorithm above. QFAIL prints the first year that
    // differs together with both dates, which a bare QCOMPARE of QDate values would not.
    for (int year = 1900; year <= 2099; ++year) {
        const QDate ours = EasterSunday(year);
        const QDate theirs = meeusEaster(year);
        if (ours != theirs)
            QFAIL(qPrintable(QStringLiteral("Easter %1: %2 != %3")
                                 .arg(year)
                                 .arg(ours.toString(Qt::ISODate), theirs.toString(Qt::ISODate))));
        // For every year, the days that depend on Easter must also get their names in region 0.
        // These are Good Friday at -2, Easter Monday at +1 and both days of Pentecost at +49 and
        // +50.
        QCOMPARE(ours.dayOfWeek(), 7);
        // Karfreitag, Ostermontag etc. follow.
        QCOMPARE(HolidayName(ours, 0), QStringLiteral("Ostersonntag"));
        QCOMPARE(HolidayName(ours.addDays(-2), 0), QStringLiteral("Karfreitag"));
        QCOMPARE(HolidayName(ours.addDays(1), 0), QStringLiteral("Ostermontag"));
        QCOMPARE(HolidayName(ours.addDays(49), 0), QStringLiteral("Pfingstsonntag"));
        QCOMPARE(HolidayName(ours.addDays(50), 0), QStringLiteral("Pfingstmontag"));
    }
}

void TestHolidays::easterExceptions()
{
    // d + e - 9 = 26 April becomes 19 April.
    QCOMPARE(EasterSunday(1981), QDate(1981, 4, 19));
    // Each exception of the computation is checked in two years of the range, so that a single hit
    // by chance cannot hide a wrong rule.
    QCOMPARE(EasterSunday(2076), QDate(2076, 4, 19));
    // 25 April with d = 28, e = 6, a > 10 becomes 18 April.
    QCOMPARE(EasterSunday(1954), QDate(1954, 4, 18));
    QCOMPARE(EasterSunday(2049), QDate(2049, 4, 18));
}

void TestHolidays::easterDayZeroFallback()
{
    // DayZero is the date returned for an invalid year.
    QCOMPARE(DayZero(), QDate(1899, 12, 30));
    // Years below 1 or above 9999 fall back to DayZero, while the edge years 1 and 9999 still
    // yield a real date.
    QCOMPARE(EasterSunday(0), QDate(1899, 12, 30));
    QCOMPARE(EasterSunday(-5), QDate(1899, 12, 30));
    QCOMPARE(EasterSunday(10000), QDate(1899, 12, 30));
    QVERIFY(EasterSunday(1).isValid());
    QVERIFY(EasterSunday(9999).isValid());
    QVERIFY(EasterSunday(9999) != DayZero());
    // Outside 1900..2099 the same constants are used (not the true Easter).
    QCOMPARE(EasterSunday(2285), QDate(2285, 4, 24));
}

void TestHolidays::holidayNames_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("region");
    QTest::addColumn<QString>("expected");

    // The names pass through fromUtf8, so expected names with ß, ä or ö compare equal to the
    // QStrings that HolidayName returns.
    auto row = [](const char* tag, QDate d, int r, const char* name) {
        QTest::newRow(tag) << d << r << QString::fromUtf8(name);
    };
    // Easter-dependent days, 2024 (Easter 31 March).
    row("Karfreitag 2024", QDate(2024, 3, 29), 0, "Karfreitag");
    row("Ostersonntag 2024", QDate(2024, 3, 31), 0, "Ostersonntag");
    row("Ostermontag 2024", QDate(2024, 4, 1), 0, "Ostermontag");
    row("Himmelfahrt 2024", QDate(2024, 5, 9), 0, "Christi Himmelfahrt");
    row("Pfingstsonntag 2024", QDate(2024, 5, 19), 0, "Pfingstsonntag");
    row("Pfingstmontag 2024", QDate(2024, 5, 20), 0, "Pfingstmontag");
    // Fronleichnam is regional: the same date is named in region 3 and left empty in region 0.
    row("Fronleichnam 2024 r3", QDate(2024, 5, 30), 3, "Fronleichnam");
    row("Fronleichnam 2024 r0", QDate(2024, 5, 30), 0, "");
    row("Ostersonntag 2025", QDate(2025, 4, 20), 0, "Ostersonntag");
    row("Karfreitag 2025", QDate(2025, 4, 18), 17, "Karfreitag");
    // Fixed days.
    row("Neujahr", QDate(2024, 1, 1), 0, "Neujahr");
    row("Tag der Arbeit", QDate(2024, 5, 1), 0, "Tag der Arbeit");
    row("Einheit", QDate(2024, 10, 3), 0, "Tag der Deutschen Einheit");
    row("1. Weihnachtstag", QDate(2024, 12, 25), 0, "1. Weihnachtsfeiertag");
    row("2. Weihnachtstag", QDate(2024, 12, 26), 0, "2. Weihnachtsfeiertag");
    row("Heiligabend none", QDate(2024, 12, 24), 17, "");
    row("Silvester none", QDate(2024, 12, 31), 17, "");
    // Counted back from Christmas.
    row("Totensonntag 2023", QDate(2023, 11, 26), 0, "Totensonntag");
    row("Volkstrauertag 2023", QDate(2023, 11, 19), 0, "Volkstrauertag");
    row("Buss- und Bettag 2023 r13", QDate(2023, 11, 22), 13, "Buß- und Bettag");
    row("Buss- und Bettag 2023 r0", QDate(2023, 11, 22), 0, "");
    row("Totensonntag 2024", QDate(2024, 11, 24), 0, "Totensonntag");
    row("Volkstrauertag 2024", QDate(2024, 11, 17), 0, "Volkstrauertag");
    row("Buss- und Bettag 2024 r13", QDate(2024, 11, 20), 13, "Buß- und Bettag");
    row("Buss- und Bettag 2024 r17", QDate(2024, 11, 20), 17, "Buß- und Bettag");
    row("Buss- und Bettag 2024 r0", QDate(2024, 11, 20), 0, "");
    // Christmas on a Sunday (2022): w = 7.
    row("Totensonntag 2022", QDate(2022, 11, 20), 0, "Totensonntag");
    row("Volkstrauertag 2022", QDate(2022, 11, 13), 0, "Volkstrauertag");
    row("Buss- und Bettag 2022", QDate(2022, 11, 16), 17, "Buß- und Bettag");
    // Christmas on a Monday (2023 is Monday): w = 1 -> covered above; Saturday (2021): w = 6.
    row("Totensonntag 2021", QDate(2021, 11, 21), 0, "Totensonntag");
    row("Buss- und Bettag 2021", QDate(2021, 11, 17), 13, "Buß- und Bettag");
    // Regional fixed days.
    row("Allerheiligen r0", QDate(2024, 11, 1), 0, "");
    row("Allerheiligen r1", QDate(2024, 11, 1), 1, "Allerheiligen");
    row("Allerheiligen r17", QDate(2024, 11, 1), 17, "Allerheiligen");
    row("Reformationstag r0", QDate(2024, 10, 31), 0, "");
    row("Reformationstag r4", QDate(2024, 10, 31), 4, "Reformationstag");
    row("Heilige 3 Koenige r14", QDate(2024, 1, 6), 14, "Heilige 3 Könige");
    row("Heilige 3 Koenige r3", QDate(2024, 1, 6), 3, "");
    row("Mariae Himmelfahrt r12", QDate(2024, 8, 15), 12, "Mariä Himmelfahrt");
    row("Mariae Himmelfahrt r13", QDate(2024, 8, 15), 13, "");
    // Plain days.
    row("plain day", QDate(2024, 11, 22), 17, "");
    row("plain Sunday", QDate(2024, 11, 10), 17, "");
    // On 1 May 2008 Ascension and Tag der Arbeit fall together, and only one name is returned:
    // Ascension wins, in region 0 as well as in region 17.
    row("2008-05-01", QDate(2008, 5, 1), 0, "Christi Himmelfahrt");
    row("2008-05-01 r17", QDate(2008, 5, 1), 17, "Christi Himmelfahrt");
}

void TestHolidays::holidayNames()
{
    QFETCH(QDate, date);
    QFETCH(int, region);
    QFETCH(QString, expected);
    QCOMPARE(HolidayName(date, region), expected);
}

void TestHolidays::regionSets()
{
    // 2019 is included because it is the first year with Internationaler Frauentag (see
    // frauentag).
    for (int year : {2019, 2023, 2024, 2025}) {
        for (int pos = 13; pos < kHolidayCount; ++pos) {
            const QDate date = HolidayTableDate(year, pos);
            QVERIFY(date.isValid());
            const QSet<int> set = regionsOf(pos);
            // For each region, IsPositionInRegion and the name found on the table date must both
            // agree with the set written out in regionsOf. A mismatch prints the name that was
            // actually returned.
            for (int region = 0; region < kRegionCount; ++region) {
                const QString expected = set.contains(region) ? HolidayTableName(pos) : QString();
                QCOMPARE(IsPositionInRegion(pos, region), set.contains(region));
                if (HolidayName(date, region) != expected)
                    QFAIL(qPrintable(QStringLiteral("year %1 position %2 region %3: '%4'")
                                         .arg(year).arg(pos).arg(region)
                                         .arg(HolidayName(date, region))));
            }
        }
    }
}

void TestHolidays::region17NamesEveryPosition()
{
    // In 2024 no two of the twenty dates coincide: region 17 names all.
    QSet<QDate> dates;
    for (int pos = 0; pos < kHolidayCount; ++pos) {
        const QDate date = HolidayTableDate(2024, pos);
        dates.insert(date);
        QCOMPARE(HolidayName(date, 17), HolidayTableName(pos));
        QVERIFY(!HolidayTableName(pos).isEmpty());
    }
    // The set removes duplicate dates, so its size equal to the position count proves that all
    // table dates of 2024 are distinct.
    QCOMPARE(dates.size(), kHolidayCount);
}

void TestHolidays::region0NamesOnlyThirteen()
{
    int named = 0;
    // Walks every day of 2024 and counts the days that have a name. The loop ends at the first day
    // whose year is no longer 2024.
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1))
        if (!HolidayName(d, 0).isEmpty())
            ++named;
    QCOMPARE(named, 13);
    int named17 = 0;
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1))
        if (!HolidayName(d, 17).isEmpty())
            ++named17;
    QCOMPARE(named17, 20);
}

void TestHolidays::frauentag()
{
    const QString name = QStringLiteral("Internationaler Frauentag");
    // Frauentag is named only from 2019 on and only in regions 3 and 17. The dates in 2018 and
    // 2010 and the regions 0 and 2 give an empty string.
    QCOMPARE(HolidayName(QDate(2018, 3, 8), 3), QString());
    QCOMPARE(HolidayName(QDate(2018, 3, 8), 17), QString());
    QCOMPARE(HolidayName(QDate(2019, 3, 8), 3), name);
    QCOMPARE(HolidayName(QDate(2019, 3, 8), 17), name);
    QCOMPARE(HolidayName(QDate(2024, 3, 8), 3), name);
    QCOMPARE(HolidayName(QDate(2019, 3, 8), 0), QString());
    QCOMPARE(HolidayName(QDate(2019, 3, 8), 2), QString());
    QCOMPARE(HolidayName(QDate(2010, 3, 8), 3), QString());
}

void TestHolidays::ascensionOnFirstOfMay2008()
{
    // 2008: Easter on 23 March plus 39 days gives 1 May, because 31 March is +8 and 30 April is
    // +38.
    QCOMPARE(EasterSunday(2008).addDays(39), QDate(2008, 5, 1));
    QCOMPARE(HolidayName(QDate(2008, 5, 1), 0), QStringLiteral("Christi Himmelfahrt"));
    // In other years 1 May is Tag der Arbeit.
    QCOMPARE(HolidayName(QDate(2009, 5, 1), 0), QStringLiteral("Tag der Arbeit"));
}

void TestHolidays::dayZeroYearsAndTablePositions()
{
    // Day-0 years: all Easter positions lie around 30 December 1899, none
    // in the year itself; the fixed days still work.
    QCOMPARE(HolidayName(QDate(10000, 1, 1), 0), QString());
    QCOMPARE(HolidayName(QDate(1900, 1, 1), 0), QStringLiteral("Neujahr"));
    // Every table position of 2024 is found at its own date for its regions.
    for (int pos = 0; pos < kHolidayCount; ++pos)
        for (int region = 0; region < kRegionCount; ++region) {
            const QString name = HolidayName(HolidayTableDate(2024, pos), region);
            QVERIFY(name.isEmpty() || name == HolidayTableName(pos));
        }
}

void TestHolidays::leapYear()
{
    QVERIFY(IsLeapYear(2024));
    QVERIFY(IsLeapYear(2000));
    QVERIFY(IsLeapYear(1600));
    QVERIFY(!IsLeapYear(2023));
    QVERIFY(!IsLeapYear(1900));
    QVERIFY(!IsLeapYear(2100));
    // 1583 is the first full Gregorian year. From there the rule (every 4th year, not centuries,
    // except every 400th) must match QDate.
    for (int y = 1583; y < 2500; ++y)
        QCOMPARE(IsLeapYear(y), QDate::isLeapYear(y));
}

void TestHolidays::daysInMonth()
{
    QCOMPARE(DaysInMonth(2024, 2), 29);
    QCOMPARE(DaysInMonth(2023, 2), 28);
    QCOMPARE(DaysInMonth(1900, 2), 28);
    QCOMPARE(DaysInMonth(2000, 2), 29);
    const int expected[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m)
        QCOMPARE(DaysInMonth(2023, m), expected[m - 1]);
    for (int y = 1990; y < 2040; ++y)
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(DaysInMonth(y, m), QDate(y, m, 1).daysInMonth());
    // Month numbers outside 1 to 12 give 0 rather than failing.
    QCOMPARE(DaysInMonth(2024, 0), 0);
    QCOMPARE(DaysInMonth(2024, 13), 0);
}

void TestHolidays::isoWeeks()
{
    // ISO 8601 weeks start on Monday, and week 1 is the week that holds the first Thursday. Friday
    // 1 January 2021 therefore belongs to week 53 of 2020, and Monday 30 December 2024 already
    // belongs to week 1 of 2025.
    QCOMPARE(IsoWeekNumber(QDate(2021, 1, 1)), 53);
    QCOMPARE(IsoWeekNumber(QDate(2021, 1, 4)), 1);
    QCOMPARE(IsoWeekNumber(QDate(2020, 12, 31)), 53);
    QCOMPARE(IsoWeekNumber(QDate(2024, 12, 30)), 1);
    QCOMPARE(IsoWeekNumber(QDate(2024, 12, 29)), 52);
    QCOMPARE(IsoWeekNumber(QDate(2024, 11, 22)), 47);
    QCOMPARE(IsoWeekNumber(QDate(2026, 1, 1)), 1);
    QCOMPARE(IsoWeekNumber(QDate(2027, 1, 1)), 53);
}

void TestHolidays::weekColumns()
{
    // December 2024: its last row (Monday 30 December) is week 1.
    QCOMPARE(rowMonday(QDate(2024, 12, 31)), QDate(2024, 12, 30));
    QCOMPARE(IsoWeekNumber(rowMonday(QDate(2024, 12, 31))), 1);
    // Sunday 1 December 2024 lies in the row starting Monday 25 November, which is week 48.
    QCOMPARE(IsoWeekNumber(rowMonday(QDate(2024, 12, 1))), 48);
    // January 2021: its first row (Monday 28 December 2020) is week 53, then week 1.
    QCOMPARE(IsoWeekNumber(rowMonday(QDate(2021, 1, 1))), 53);
    QCOMPARE(IsoWeekNumber(rowMonday(QDate(2021, 1, 4))), 1);
}

void TestHolidays::todayOverride()
{
    // Without an override, Today follows the system date.
    QCOMPARE(Today(), QDate::currentDate());
    QVERIFY(!zb::Clock::IsFixed());
    // An override fixes Today and Clock::Today alike, and an invalid QDate removes it again.
    SetTodayOverride(QDate(2024, 11, 22));
    QCOMPARE(Today(), QDate(2024, 11, 22));
    QCOMPARE(zb::Clock::Today(), QDate(2024, 11, 22));
    SetTodayOverride(QDate());
    QCOMPARE(Today(), QDate::currentDate());

    // The program clock: a fixed moment holds for date and time alike until
    // it is released.
    const QDateTime moment(QDate(2024, 12, 31), QTime(23, 59, 30));
    // Fixing the program clock also moves Today, so a fixed moment is seen the same way by both
    // date and time readers.
    zb::Clock::SetFixed(moment);
    QCOMPARE(zb::Clock::Now(), moment);
    QCOMPARE(Today(), QDate(2024, 12, 31));
    // ResetProgramGlobals releases the fixed clock. The check against two live readings afterwards
    // proves that Now runs on the real time again.
    ResetProgramGlobals();
    QVERIFY(!zb::Clock::IsFixed());
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = zb::Clock::Now();
    QVERIFY(now >= before && now <= QDateTime::currentDateTime());
}

ZB_CORE_TEST_MAIN(TestHolidays)
#include "tst_holidays.moc"
