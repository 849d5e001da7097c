// Reading the text of a date field, as the pages do.

#include "TestMain.h"

#include "core/DateField.h"

class TestDateField : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ResetProgramGlobals();
        // Fixes today's date so any reading that depends on the current date gives the same result
        // on every run.
        zb::Clock::SetFixedDate(QDate(2024, 11, 22));
    }
    void reads_data();
    void reads();
    void writes();
};

// The texts copy a masked dd.mm.yyyy field in which digits that were left out show as blanks. Each
// row from "empty field" on must give the null date: a missing part, a three-digit year, a blank
// inside the year, an impossible or non-leap day, a sign, or a text that stops after the month.
void TestDateField::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("full") << "01.02.2024" << QDate(2024, 2, 1);
    QTest::newRow("digits left out") << "1 .2 .2024" << QDate(2024, 2, 1);
    QTest::newRow("without blanks") << "1.2.2024" << QDate(2024, 2, 1);
    QTest::newRow("blank in front") << " 1. 2.2024" << QDate(2024, 2, 1);
    QTest::newRow("leap day") << "29.2 .2024" << QDate(2024, 2, 29);
    QTest::newRow("two-digit year") << "1 .2 .24  " << QDate(2024, 2, 1);
    QTest::newRow("two-digit year, last century") << "1 .2 .80  " << QDate(1980, 2, 1);
    QTest::newRow("empty field") << "  .  .    " << QDate();
    QTest::newRow("empty text") << "" << QDate();
    QTest::newRow("year left out") << "01.02.    " << QDate();
    QTest::newRow("month left out") << "01.  .2024" << QDate();
    QTest::newRow("three-digit year") << "01.02.202 " << QDate();
    QTest::newRow("blank inside the year") << "01.02.20 4" << QDate();
    QTest::newRow("impossible day") << "30.02.2024" << QDate();
    QTest::newRow("no leap year") << "29.02.2023" << QDate();
    QTest::newRow("sign") << "+1.02.2024" << QDate();
    QTest::newRow("day and month only") << "01.02" << QDate();
}

void TestDateField::reads()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(zb::DateFromFieldText(text), date);
}

// Writing pads day and month to two digits, gives an empty string for the null date, and reading
// back what was written returns the same date.
void TestDateField::writes()
{
    QCOMPARE(zb::DateFieldText(QDate(2024, 2, 1)), QStringLiteral("01.02.2024"));
    QCOMPARE(zb::DateFieldText(QDate()), QString());
    QCOMPARE(zb::DateFromFieldText(zb::DateFieldText(QDate(1999, 12, 31))), QDate(1999, 12, 31));
}

ZB_CORE_TEST_MAIN(TestDateField)
#include "tst_datefield.moc"
