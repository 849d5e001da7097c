// Number, amount, size, split and date helpers.

#include "TestMain.h"

#include "core/FormatSettings.h"
#include "core/NumberText.h"

using namespace zb;

// Each slot with a _data twin runs once per row of that twin, and the slots are defined below in
// the same order.
class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    void commaPoint_data();
    void commaPoint();
    void parseAmount_data();
    void parseAmount();
    void formatNumberText_data();
    void formatNumberText();
    void calcNumberText_data();
    void calcNumberText();
    void formatFloatText_data();
    void formatFloatText();
    void formatBytes_data();
    void formatBytes();
    void splitText_data();
    void splitText();
    void strToDate_data();
    void strToDate();
    void dateFormats();
    void tryStrToFloat_data();
    void tryStrToFloat();
};

// CommaToPoint trims surrounding whitespace and turns every comma into a point, and PointToComma
// does the reverse. Neither treats grouping specially, so 1.234,50 becomes 1.234.50 and 1,234,50.
void TestNumberText::commaPoint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toPoint");
    QTest::addColumn<QString>("toComma");
    QTest::newRow("blanks around grouped") << "  1.234,50 " << "1.234.50" << "1,234,50";
    QTest::newRow("plain") << "119,00" << "119.00" << "119,00";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("tab and blank") << "\t3.5 " << "3.5" << "3,5";
}

void TestNumberText::commaPoint()
{
    QFETCH(QString, text);
    QFETCH(QString, toPoint);
    QFETCH(QString, toComma);
    QCOMPARE(CommaToPoint(text), toPoint);
    QCOMPARE(PointToComma(text), toComma);
}

// ParseAmount accepts one decimal separator, comma or point, an optional sign and blanks around
// the number, and yields cents. Digits past the second decimal round half away from zero on the
// exact value: 0,125 gives 13 and -0,125 gives -13, but 0,12499 gives 12, not 13 as rounding digit
// by digit would.
void TestNumberText::parseAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("comma") << "119,00" << true << qint64(11900);
    QTest::newRow("point") << "119.00" << true << qint64(11900);
    QTest::newRow("blanks, one decimal") << " 1234,5 " << true << qint64(123450);
    QTest::newRow("negative") << "-3,5" << true << qint64(-350);
    QTest::newRow("plus") << "+7" << true << qint64(700);
    // A separator needs digits on only one side, so ,05 and 12, both parse, while a lone comma
    // does not.
    QTest::newRow("only fraction") << ",05" << true << qint64(5);
    QTest::newRow("trailing comma") << "12," << true << qint64(1200);
    QTest::newRow("half cent up") << "0,125" << true << qint64(13);
    QTest::newRow("half cent away from zero") << "-0,125" << true << qint64(-13);
    QTest::newRow("below half") << "0,12499" << true << qint64(12);
    QTest::newRow("large") << "99999999999999,99" << true << qint64(9999999999999999);
    // A point and a comma together count as two separators, so grouped input fails instead of
    // being read as thousands.
    QTest::newRow("thousands and decimal") << "1.234,50" << false << qint64(0);
    QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("blank") << "   " << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    QTest::newRow("comma only") << "," << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
    QTest::newRow("blank inside") << "1 234" << false << qint64(0);
    QTest::newRow("exponent") << "1e3" << false << qint64(0);
    QTest::newRow("currency sign") << "12,00 €" << false << qint64(0);
    // Twenty digits fail, while the 16 digits of cents in the large row still parse.
    QTest::newRow("too many digits") << "12345678901234567890" << false << qint64(0);
}

void TestNumberText::parseAmount()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, cents);
    // The sentinel -4242 shows that a failed parse leaves the output untouched.
    qint64 got = -4242;
    QCOMPARE(ParseAmount(text, got), ok);
    QCOMPARE(got, ok ? cents : qint64(-4242));
}

// FormatNumberText parses text with a point or a comma, rounds it half away from zero to the given
// decimals and pads it with blanks on the left up to width; a longer result is not cut. Text that
// does not parse, grouped text included, gives an empty string.
void TestNumberText::formatNumberText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("point input, width 8") << "12.5" << 8 << 2 << "   12,50";
    QTest::newRow("comma input") << "12,5" << 8 << 2 << "   12,50";
    // Width 0 means no padding at all.
    QTest::newRow("half up") << "0,125" << 0 << 2 << "0,13";
    QTest::newRow("half away from zero") << "-0,125" << 0 << 2 << "-0,13";
    // As doubles, 2.675 and 1.005 lie just below their written values, so these rows need rounding
    // on the decimal digits to give 2,68 and 1,01.
    QTest::newRow("2,675 is exact") << "2,675" << 0 << 2 << "2,68";
    QTest::newRow("1,005 is exact") << "1.005" << 0 << 2 << "1,01";
    // A value that rounds to zero drops its minus sign: -0,004 becomes 0,00, padded to six
    // characters.
    QTest::newRow("negative rounding to zero") << "-0,004" << 6 << 2 << "  0,00";
    QTest::newRow("no decimals") << "2,5" << 0 << 0 << "3";
    QTest::newRow("no decimals negative") << "-2,5" << 4 << 0 << "  -3";
    QTest::newRow("wider than width") << "123456,789" << 4 << 2 << "123456,79";
    QTest::newRow("negative width pads") << "-1" << 7 << 2 << "  -1,00";
    QTest::newRow("three decimals") << "1" << 0 << 3 << "1,000";
    QTest::newRow("not a number") << "abc" << 8 << 2 << "";
    QTest::newRow("empty") << "" << 8 << 2 << "";
    QTest::newRow("grouped") << "1.234,5" << 8 << 2 << "";
}

void TestNumberText::formatNumberText()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(FormatNumberText(text, width, decimals), expected);
}

// op selects the operation: 1 multiplies, 2 subtracts, and both 0 and 3 add. The result always has
// two decimals and is padded on the left with blanks up to width.
void TestNumberText::calcNumberText_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("minus") << "10" << "4" << 2 << 0 << "6,00";
    QTest::newRow("times") << "10" << "4" << 1 << 0 << "40,00";
    QTest::newRow("plus (op 3)") << "10" << "4" << 3 << 0 << "14,00";
    QTest::newRow("plus (op 0)") << "10" << "4" << 0 << 0 << "14,00";
    QTest::newRow("width") << "10" << "4" << 2 << 8 << "    6,00";
    // 0,1 + 0,2 is not exactly 0,3 in binary floating point, yet the row expects 0,30.
    QTest::newRow("binary-unsafe sum") << "0,1" << "0,2" << 3 << 0 << "0,30";
    QTest::newRow("point and comma") << "100.10" << "0,20" << 2 << 0 << "99,90";
    // 0,5 * 0,25 = 0,125 is an exact tie; it rounds away from zero to 0,13, and its negative to
    // -0,13.
    QTest::newRow("tax product rounds half away") << "0,5" << "0,25" << 1 << 0 << "0,13";
    QTest::newRow("negative product") << "-0,5" << "0,25" << 1 << 0 << "-0,13";
    QTest::newRow("negative result") << "4" << "10" << 2 << 7 << "  -6,00";
    // An operand that does not parse, or is empty, gives an empty result.
    QTest::newRow("a bad") << "x" << "4" << 3 << 0 << "";
    QTest::newRow("b bad") << "4" << "" << 3 << 0 << "";
}

void TestNumberText::calcNumberText()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, op);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(CalcNumberText(a, b, op, width), expected);
}

// In a pattern, 0 is a digit that is always written and # is one written only when needed. A comma
// in the integer part groups by three, and a point marks the decimals; the output uses a point for
// groups and a comma for decimals. Sections split by semicolons apply to positive, negative and
// zero values.
void TestNumberText::formatFloatText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grouped amount") << "1234,5" << "#,##0.00" << "1.234,50";
    QTest::newRow("millions") << "1234567,891" << "#,##0.00" << "1.234.567,89";
    QTest::newRow("small") << "0,5" << "#,##0.00" << "0,50";
    QTest::newRow("zero") << "0" << "#,##0.00" << "0,00";
    QTest::newRow("negative grouped") << "-1234,5" << "#,##0.00" << "-1.234,50";
    // -0,001 rounds to 0,00 and is written without a minus sign.
    QTest::newRow("negative rounds to zero") << "-0,001" << "#,##0.00" << "0,00";
    QTest::newRow("half away") << "-0,125" << "0.00" << "-0,13";
    QTest::newRow("optional decimals") << "1234,5" << "#,##0.##" << "1.234,5";
    QTest::newRow("optional decimals none") << "1234" << "#,##0.##" << "1.234";
    // 2,999 rounds to 3,00; with only optional decimals, the comma and the zeros are dropped.
    QTest::newRow("optional rounds") << "2,999" << "#,##0.##" << "3";
    QTest::newRow("hash only, fraction") << "0,5" << "#.##" << ",5";
    // With no 0 in the pattern, zero writes nothing at all.
    QTest::newRow("hash only, zero") << "0" << "#.##" << "";
    QTest::newRow("integer") << "0,5" << "0" << "1";
    QTest::newRow("leading zeros") << "1,123" << "00.0" << "01,1";
    QTest::newRow("three decimals") << "12,3456" << "000.000" << "012,346";
    QTest::newRow("group no decimals") << "1234567" << "#,#.#" << "1.234.567";
    // A 0 after the point forces one decimal, even for a whole number.
    QTest::newRow("group with forced decimal") << "1234567" << "0,0.0" << "1.234.567,0";
    QTest::newRow("suffix literal") << "1234,5" << "#,##0.00 €" << "1.234,50 €";
    QTest::newRow("quoted literal") << "5" << "\"EUR \"0.00" << "EUR 5,00";
    // A negative section supplies the sign form itself, so -1,123 gives (1,12) with no minus,
    // while positive values keep using the first section.
    QTest::newRow("negative section") << "-1,123" << "00.0;(0.00)" << "(1,12)";
    QTest::newRow("positive with neg section") << "1,123" << "00.0;(0.00)" << "01,1";
    // The third section replaces the number for zero. An empty second section falls back to the
    // first section with a minus sign, as the next row shows.
    QTest::newRow("zero section") << "0" << "#,##0.00;;Null" << "Null";
    QTest::newRow("empty negative section") << "-2" << "0.0;;Null" << "-2,0";
    // An empty pattern writes the shortest plain form with a decimal comma, so 1234,50 gives
    // 1234,5.
    QTest::newRow("empty pattern") << "1234,50" << "" << "1234,5";
    QTest::newRow("empty pattern negative") << "-0,5" << "" << "-0,5";
    QTest::newRow("point input") << "1234.5" << "#,##0.00" << "1.234,50";
    QTest::newRow("not a number") << "12x" << "#,##0.00" << "";
}

void TestNumberText::formatFloatText()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(FormatFloatText(text, pattern), expected);
}

// Sizes below 1024 are written as whole bytes. Larger sizes use KB, MB and GB as powers of 1024,
// with two decimals and a decimal point rather than a comma. GB is the largest unit, so 5 * 1024^4
// gives 5120.00 GB.
void TestNumberText::formatBytes_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << qint64(0) << "0 Byte";
    QTest::newRow("512") << qint64(512) << "512 Byte";
    QTest::newRow("1023") << qint64(1023) << "1023 Byte";
    QTest::newRow("1024") << qint64(1024) << "1.00 KB";
    QTest::newRow("1536") << qint64(1536) << "1.50 KB";
    // 1029 / 1024 = 1.0048, which rounds to 1.00.
    QTest::newRow("KB rounding half up") << qint64(1029) << "1.00 KB";   // 1,0048..
    // 1048575 / 1024 = 1023.999 rounds to 1024.00 but stays in KB, because the size is below
    // 1048576.
    QTest::newRow("just below MB") << qint64(1048575) << "1024.00 KB";
    QTest::newRow("1 MB") << qint64(1048576) << "1.00 MB";
    QTest::newRow("3 GB") << qint64(3221225472) << "3.00 GB";
    QTest::newRow("2,5 GB") << qint64(2684354560) << "2.50 GB";
    QTest::newRow("above 2^32") << qint64(5) * 1024 * 1024 * 1024 * 1024 << "5120.00 GB";
    // A negative size is below 1024 and is written as bytes.
    QTest::newRow("negative") << qint64(-5) << "-5 Byte";
}

void TestNumberText::formatBytes()
{
    QFETCH(qint64, size);
    QFETCH(QString, expected);
    QCOMPARE(FormatBytes(size), expected);
}

// SplitText replaces the list's contents with the fields. One trailing delimiter adds no empty
// field, but a second one does: x; gives x, while x;; gives x and an empty field. Quotes have no
// special meaning.
void TestNumberText::splitText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("three") << "x;y;z" << ";" << QStringList{"x", "y", "z"};
    QTest::newRow("empty middle") << "x;;y" << ";" << QStringList{"x", "", "y"};
    QTest::newRow("empty first") << ";x" << ";" << QStringList{"", "x"};
    QTest::newRow("trailing delimiter") << "x;" << ";" << QStringList{"x"};
    QTest::newRow("two trailing") << "x;;" << ";" << QStringList{"x", ""};
    QTest::newRow("only delimiter") << ";" << ";" << QStringList{""};
    QTest::newRow("empty text") << "" << ";" << QStringList{};
    QTest::newRow("no delimiter") << "abc" << ";" << QStringList{"abc"};
    QTest::newRow("quotes kept") << "\"a;b\";c" << ";" << QStringList{"\"a", "b\"", "c"};
    QTest::newRow("two-char delimiter") << "a;b;;c" << ";;" << QStringList{"a;b", "c"};
    // The delimiter is matched from the left, and matches do not overlap: in a;;;b the first ;;
    // ends the field a, which leaves ;b.
    QTest::newRow("two-char overlapping") << "a;;;b" << ";;" << QStringList{"a", ";b"};
    // An empty delimiter leaves the whole text as one field.
    QTest::newRow("empty delimiter") << "abc" << "" << QStringList{"abc"};
}

void TestNumberText::splitText()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(QStringList, fields);
    // The list starts with an entry, so the comparison shows that SplitText clears it rather than
    // appending to it.
    QStringList list{"old"};
    SplitText(text, delimiter, list);
    QCOMPARE(list, fields);
}

// Dates are written day.month.year. Blanks inside the mask are ignored, so  1. 2.2024  reads as 1
// February 2024, while days or months outside the calendar fail.
void TestNumberText::strToDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("short") << "1.2.2024" << true << QDate(2024, 2, 1);
    QTest::newRow("full") << "01.02.2024" << true << QDate(2024, 2, 1);
    QTest::newRow("blanks in mask") << " 1. 2.2024 " << true << QDate(2024, 2, 1);
    QTest::newRow("leap day") << "29.02.2024" << true << QDate(2024, 2, 29);
    QTest::newRow("no leap day") << "29.02.2023" << false << QDate();
    QTest::newRow("31 Feb") << "31.02.2024" << false << QDate();
    QTest::newRow("month 13") << "1.13.2024" << false << QDate();
    QTest::newRow("day 0") << "0.1.2024" << false << QDate();
    QTest::newRow("empty") << "" << false << QDate();
    QTest::newRow("empty mask") << "  .  .    " << false << QDate();
    QTest::newRow("half mask") << "01.02.    " << false << QDate();
    // Two-digit years are placed around the reference year 2025: 24 and 74 fall in this century
    // and 75 in the last, so the window ends 49 years ahead. A one-digit year 5 gives 2005.
    QTest::newRow("two-digit year recent") << "1.2.24" << true << QDate(2024, 2, 1);
    QTest::newRow("two-digit year ahead") << "1.2.74" << true << QDate(2074, 2, 1);
    QTest::newRow("two-digit year back") << "1.2.75" << true << QDate(1975, 2, 1);
    QTest::newRow("one-digit year") << "1.2.5" << true << QDate(2005, 2, 1);
    QTest::newRow("three-digit year") << "1.2.202" << false << QDate();
    QTest::newRow("year left out after dot") << "1.2." << false << QDate();
    // With no year and no second dot, the reference year 2025 is used; a trailing dot with no year
    // after it fails.
    QTest::newRow("no year, no dot") << "1.2" << true << QDate(2025, 2, 1);
    QTest::newRow("ISO form") << "2024-02-01" << false << QDate();
    QTest::newRow("slashes") << "1/2/2024" << false << QDate();
    QTest::newRow("letters") << "1.Feb.2024" << false << QDate();
    QTest::newRow("four parts") << "1.2.2024.5" << false << QDate();
}

void TestNumberText::strToDate()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QDate, expected);
    // A failed parse must leave the date as it was, and this sentinel checks that.
    const QDate untouched(1999, 9, 9);
    QDate date = untouched;
    QCOMPARE(StrToDate(text, date, QDate(2025, 6, 15)), ok);
    QCOMPARE(date, ok ? expected : untouched);
}

// FormatDate writes dd.MM.yyyy and gives an empty string for an invalid date. FormatLongDate
// writes German weekday and month names, SQLDateFormat writes year-month-day, and FormatTime drops
// the seconds.
void TestNumberText::dateFormats()
{
    QDate date;
    QVERIFY(StrToDate("1.2.2024", date));
    QCOMPARE(FormatDate(date), QStringLiteral("01.02.2024"));
    QCOMPARE(FormatLongDate(date), QStringLiteral("Donnerstag, 1. Februar 2024"));
    QCOMPARE(FormatLongDate(QDate(2024, 3, 4)), QStringLiteral("Montag, 4. März 2024"));
    QCOMPARE(SQLDateFormat(date), QStringLiteral("2024-02-01"));
    QCOMPARE(FormatTime(QTime(9, 5, 30)), QStringLiteral("09:05"));
    QCOMPARE(FormatDate(QDate()), QString());

    // After set-up every QLocale in the process writes German numbers and
    // refuses grouped input.
    SetupFormatSettings();
    QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    bool ok = true;
    QLocale().toDouble(QStringLiteral("1.234,5"), &ok);
    QVERIFY(!ok);
}

// TryStrToFloat accepts a point or a comma with blanks around the number, even when the integer or
// fraction part is missing. Grouped text, exponents, inf, empty text and a lone sign fail.
void TestNumberText::tryStrToFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("expected");
    QTest::newRow("comma") << "12,5" << true << 12.5;
    QTest::newRow("point") << " 12.5 " << true << 12.5;
    QTest::newRow("negative") << "-0,25" << true << -0.25;
    QTest::newRow("integer") << "19" << true << 19.0;
    QTest::newRow("trailing comma") << "7," << true << 7.0;
    QTest::newRow("leading comma") << ",5" << true << 0.5;
    QTest::newRow("grouped") << "1.234,5" << false << 0.0;
    QTest::newRow("exponent") << "1e3" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
}

void TestNumberText::tryStrToFloat()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, expected);
    // -77 is a sentinel: a failed parse must leave the value unchanged.
    double value = -77.0;
    QCOMPARE(TryStrToFloat(text, value), ok);
    QCOMPARE(value, ok ? expected : -77.0);
}

ZB_CORE_TEST_MAIN(TestNumberText)
#include "tst_numbertext.moc"
