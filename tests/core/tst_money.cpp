// The money module: the one rule for tax and net of a booking (ties half
// away from zero), the reading of stored amounts and rates, the checked
// sums with their German overflow message, the display of cents, and the
// rule for bookings whose stored values cannot be read.

#include "TestMain.h"

#include "core/money/Buchungswerte.h"
#include "core/money/Money.h"
#include "core/store/StoreError.h"

#include <limits>

using namespace zb;

// QtTest runs each private slot as one test; a slot with a _data twin runs once per row that twin
// adds, and QFETCH reads that row's columns by name.
class TestMoney : public QObject {
    Q_OBJECT

private slots:
    // Amounts are in cents and rates in hundredths of a percent, so 1900 is 19 %. The tax is gross
    // * rate / (10000 + rate), rounded to the nearest cent. For 100,00 at 10,7 %: 10000 * 1070 /
    // 11070 = 966.58, which gives 967.
    void steuerAnteil_data()
    {
        QTest::addColumn<qint64>("gross");
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<qint64>("tax");
        // In the first five rows the gross is 10000 + rate, so the tax equals the rate in cents
        // exactly and no rounding takes place.
        QTest::newRow("119,00 at 19 %") << qint64(11900) << qint64(1900) << qint64(1900);
        QTest::newRow("107,00 at 7 %") << qint64(10700) << qint64(700) << qint64(700);
        QTest::newRow("116,00 at 16 %") << qint64(11600) << qint64(1600) << qint64(1600);
        QTest::newRow("105,00 at 5 %") << qint64(10500) << qint64(500) << qint64(500);
        QTest::newRow("110,70 at 10,7 %") << qint64(11070) << qint64(1070) << qint64(1070);
        QTest::newRow("100,00 at 10,7 %") << qint64(10000) << qint64(1070) << qint64(967);
        // 5 * 1900 / 11900 = 0.80, so even five cents carry one cent of tax.
        QTest::newRow("0,05 at 19 %") << qint64(5) << qint64(1900) << qint64(1);
        // These rows are exact ties. 3 * 2000 / 12000 = 0.5 gives 1 and -0.5 gives -1, and 12 *
        // 6000 / 16000 = 4.5 gives 5, so a tie rounds away from zero and not to even.
        QTest::newRow("tie 0,03 at 20 % goes up") << qint64(3) << qint64(2000) << qint64(1);
        QTest::newRow("tie -0,03 at 20 % goes down") << qint64(-3) << qint64(2000) << qint64(-1);
        QTest::newRow("tie 0,12 at 60 %") << qint64(12) << qint64(6000) << qint64(5);
        QTest::newRow("tie 0,01 at 100 %") << qint64(1) << qint64(10000) << qint64(1);
        // -12345 * 700 / 10700 = -807.62, so the nearest cent is -808.
        QTest::newRow("negative -123,45 at 7 %") << qint64(-12345) << qint64(700) << qint64(-808);
        QTest::newRow("zero rate") << qint64(123456) << qint64(0) << qint64(0);
        // The expected result is no tax at all, so the whole gross is net.
        QTest::newRow("negative rate is no rate") << qint64(10000) << qint64(-10000) << qint64(0);
        // 9999999999 * 19 / 119 = 1596638655.30, which rounds down to 1596638655.
        QTest::newRow("99.999.999,99 at 19 %") << qint64(9999999999) << qint64(1900) << qint64(1596638655);
    }
    void steuerAnteil()
    {
        QFETCH(qint64, gross);
        QFETCH(qint64, rate);
        QFETCH(qint64, tax);
        // Netto is checked as gross minus tax, so the split neither loses nor gains a cent.
        const TSteuerAnteil a = SteuerAnteil(TCents{gross}, TRate{rate});
        QCOMPARE(a.Steuer, tax);
        QCOMPARE(a.Netto, gross - tax);
    }

    // Every amount from -200,00 to 200,00 at German and odd rates: the tax
    // is the nearest cent to the exact fraction, a tie goes away from zero.
    void steuerAnteilNearest()
    {
        for (qint64 rate : {500, 700, 1070, 1600, 1900, 2000, 6000}) {
            // den is the divisor of the tax rule, so the exact tax is exact / den. Comparing exact
            // with tax * den keeps the check in integers, with no rounding of its own.
            const __int128 den = 10000 + rate;
            // Each cent from -200,00 to 200,00 is tried for every rate in the list, including
            // zero.
            for (qint64 gross = -20000; gross <= 20000; ++gross) {
                const qint64 tax = SteuerAnteil(TCents{gross}, TRate{rate}).Steuer;
                const __int128 exact = __int128(gross) * rate;   // tax * den, exactly
                // err2 is twice the distance of the rounded tax from the exact fraction, scaled by
                // den; err2 < den means it lies within half a cent. For gross 3 at rate 2000: den
                // is 12000, exact is 6000 and tax is 1, so err2 is 12000, which equals den and is
                // a tie.
                __int128 err2 = 2 * (exact - __int128(tax) * den);
                if (err2 < 0)
                    err2 = -err2;
                bool ok = err2 < den;
                if (err2 == den)   // a tie: the rounded tax lies further from zero
                    ok = (tax < 0 ? -__int128(tax) : __int128(tax)) * den > (exact < 0 ? -exact : exact);
                if (!ok)
                    QFAIL(qPrintable(QStringLiteral("%1 at %2: %3").arg(gross).arg(rate).arg(tax)));
            }
        }
    }

    // Here the amount is net and the tax is net * rate / 10000, rounded half away from zero. So
    // 100 * 1070 / 10000 = 10.7 gives 11, and 5 * 1000 / 10000 = 0.5 gives 1.
    void steuerAufNetto_data()
    {
        QTest::addColumn<qint64>("net");
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<qint64>("tax");
        QTest::newRow("100,00 at 19 %") << qint64(10000) << qint64(1900) << qint64(1900);
        QTest::newRow("tie 0,05 at 10 %") << qint64(5) << qint64(1000) << qint64(1);
        QTest::newRow("tie -0,05 at 10 %") << qint64(-5) << qint64(1000) << qint64(-1);
        QTest::newRow("1,00 at 10,7 %") << qint64(100) << qint64(1070) << qint64(11);
    }
    void steuerAufNetto()
    {
        QFETCH(qint64, net);
        QFETCH(qint64, rate);
        QFETCH(qint64, tax);
        const TAusNetto a = SteuerAufNetto(TCents{net}, TRate{rate});
        QCOMPARE(a.Steuer, tax);
        // Brutto is checked as net plus tax.
        QCOMPARE(a.Brutto, net + tax);
    }

    // Stored amounts are decimal text with a point or a comma, with blanks around them allowed. A
    // third decimal rounds half away from zero, so 12.345 gives 1235 and -12.345 gives -1235.
    // Empty text, letters, two separators or more than 18 digits before the separator fail.
    void centsAusSpeicher_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("plain") << "119.00" << true << qint64(11900);
        QTest::newRow("no decimals") << "119" << true << qint64(11900);
        QTest::newRow("one decimal") << "1.5" << true << qint64(150);
        QTest::newRow("negative") << "-0.50" << true << qint64(-50);
        QTest::newRow("leading zeros") << "007.50" << true << qint64(750);
        QTest::newRow("decimal comma") << "3,25" << true << qint64(325);
        QTest::newRow("blanks, three decimals, tie") << " 12.345 " << true << qint64(1235);
        QTest::newRow("negative three decimals") << "-12.345" << true << qint64(-1235);
        QTest::newRow("16 digits") << "1234567890123456.78" << true << qint64(123456789012345678);
        QTest::newRow("letters") << "abc" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("two points") << "1.00." << false << qint64(0);
        QTest::newRow("more than 18 digits") << "1234567890123456789.00" << false << qint64(0);
        QTest::newRow("not Windows-1252 digits") << QString::fromUtf8("12\u2026") << false << qint64(0);
    }
    void centsAusSpeicher()
    {
        QFETCH(QString, stored);
        QFETCH(bool, ok);
        QFETCH(qint64, cents);
        // Both outputs start at -1 and are checked only when reading succeeds.
        qint64 fromText = -1, fromBytes = -1;
        QCOMPARE(CentsAusSpeicher(QStringView(stored), fromText), ok);
        // The same text also goes through the byte overload as Latin-1, and both overloads must
        // agree on success and value. U+2026 has no Latin-1 form, and that row expects failure
        // from both.
        const QByteArray latin = stored.toLatin1();
        QCOMPARE(CentsAusSpeicher(QByteArrayView(latin), fromBytes), ok);
        if (ok) {
            QCOMPARE(fromText, cents);
            QCOMPARE(fromBytes, cents);
            // And back: the stored form of the cents reads as the same cents.
            qint64 again = 0;
            // SpeicherText writes the cents in stored form. Reading that back must give the same
            // cents for every accepted row, the 16-digit one included.
            QVERIFY(CentsAusSpeicher(QStringView(SpeicherText(cents)), again));
            QCOMPARE(again, cents);
        }
    }

    // Rates are read as hundredths of a percent, so 10.7 gives 1070 and 5,5 gives 550. Empty or
    // blank text counts as 0 % and succeeds, while a negative rate fails.
    void satzAusSpeicher_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("hundredths");
        QTest::newRow("19") << "19" << true << qint64(1900);
        QTest::newRow("10.7") << "10.7" << true << qint64(1070);
        QTest::newRow("5,5") << "5,5" << true << qint64(550);
        QTest::newRow("empty is 0 %") << "" << true << qint64(0);
        QTest::newRow("blank is 0 %") << "  " << true << qint64(0);
        QTest::newRow("negative") << "-5" << false << qint64(0);
        QTest::newRow("letters") << "x" << false << qint64(0);
    }
    void satzAusSpeicher()
    {
        QFETCH(QString, stored);
        QFETCH(bool, ok);
        QFETCH(qint64, hundredths);
        qint64 got = -1;
        // The text and Latin-1 byte overloads must agree both on success and on the value.
        QCOMPARE(SatzAusSpeicher(QStringView(stored), got), ok);
        const QByteArray latin = stored.toLatin1();
        qint64 gotBytes = -1;
        QCOMPARE(SatzAusSpeicher(QByteArrayView(latin), gotBytes), ok);
        if (ok) {
            QCOMPARE(got, hundredths);
            QCOMPARE(gotBytes, hundredths);
        }
    }

    // The display uses a point for thousands and a comma before the cents, with a minus sign in
    // front of the digits.
    void betragAnzeige_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0,00";
        QTest::newRow("one cent") << qint64(1) << "0,01";
        QTest::newRow("minus fifty cents") << qint64(-50) << "-0,50";
        QTest::newRow("thousands") << qint64(123456) << "1.234,56";
        QTest::newRow("millions") << qint64(123456789) << "1.234.567,89";
        QTest::newRow("widest statement amount") << qint64(-9999999999) << "-99.999.999,99";
        // The magnitude of the smallest qint64 is one above the largest, so this row checks that
        // its digits still come out in full.
        QTest::newRow("smallest 64-bit") << std::numeric_limits<qint64>::min() << "-92.233.720.368.547.758,08";
    }
    void betragAnzeige()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(BetragAnzeige(cents), text);
        // With a symbol, a blank and the symbol are appended; an empty symbol gives the bare text.
        QCOMPARE(BetragMitWaehrung(cents, QStringLiteral("€")), text + QStringLiteral(" €"));
        QCOMPARE(BetragMitWaehrung(cents, QString()), text);
    }

    // A sum that leaves the 64-bit range is noticed, stays noticed, and is
    // reported in German.
    void checkedSums()
    {
        // max - 1 plus 1 lands exactly on the maximum, which is still no overflow; one more cent
        // is an overflow.
        const qint64 max = std::numeric_limits<qint64>::max();
        TCentSumme s;
        s.Add(max - 1);
        s.Add(1);
        QVERIFY(!s.Ueberlauf());
        QCOMPARE(s.Wert(), max);
        s.Add(1);
        QVERIFY(s.Ueberlauf());
        // Once set, the overflow flag stays set, even when a later addition would bring the value
        // back into range.
        s.Add(-5);
        QVERIFY(s.Ueberlauf());

        TCentSumme low;
        low.Add(std::numeric_limits<qint64>::min());
        TCentSumme one;
        one.Add(1);
        // Subtracting a sum that holds 1 from one at the qint64 minimum leaves the range downward,
        // and this also sets the flag.
        low.Subtract(one);
        QVERIFY(low.Ueberlauf());

        // Add here takes a gross amount together with its tax split. A zero rate gives tax 0 and
        // net equal to gross, so max still fits, and another 100 cents overflows.
        TBetragSummen b;
        b.Add(max, SteuerAnteil(TCents{max}, TRate{0}));
        QVERIFY(!b.Ueberlauf());
        b.Add(100, SteuerAnteil(TCents{100}, TRate{1900}));
        QVERIFY(b.Ueberlauf());

        // With false, PruefeUeberlauf returns without throwing. With true it throws an EStoreError
        // whose text equals UeberlaufText, says in German that the value is too large, and whose
        // full text does not contain the word overflow in any case.
        PruefeUeberlauf(false);
        try {
            PruefeUeberlauf(true);
            QFAIL("no error");
        } catch (const EStoreError& e) {
            QCOMPARE(e.Text(), UeberlaufText());
            QVERIFY(e.Text().contains(QStringLiteral("zu groß")));
            QVERIFY(!e.FullText().contains(QStringLiteral("overflow"), Qt::CaseInsensitive));
        }
    }

    // Each row is one booking as stored bytes: date, kind, amount and rate. Kinds 1 and 2 are
    // read, while 0 and 3 are not. An empty rate counts as 0 %, and any unreadable field makes the
    // whole booking unreadable.
    void buchungswerte_data()
    {
        QTest::addColumn<QByteArray>("datum");
        QTest::addColumn<QByteArray>("art");
        QTest::addColumn<QByteArray>("betrag");
        QTest::addColumn<QByteArray>("steuer");
        QTest::addColumn<bool>("lesbar");
        QTest::newRow("income") << QByteArray("2024-02-29") << QByteArray("1") << QByteArray("119.00")
                                << QByteArray("19") << true;
        QTest::newRow("expense, empty rate") << QByteArray("2024-12-31") << QByteArray("2") << QByteArray("5")
                                             << QByteArray("") << true;
        QTest::newRow("date with a time") << QByteArray("2024-05-01 10:00") << QByteArray("1")
                                          << QByteArray("1.00") << QByteArray("7") << true;
        // Dates must exist in the calendar: 30 February fails, and 29 February passes only in a
        // leap year such as 2024.
        QTest::newRow("no such day") << QByteArray("2021-02-30") << QByteArray("1") << QByteArray("1.00")
                                     << QByteArray("19") << false;
        QTest::newRow("no leap day") << QByteArray("2023-02-29") << QByteArray("1") << QByteArray("1.00")
                                     << QByteArray("19") << false;
        QTest::newRow("no date") << QByteArray() << QByteArray("1") << QByteArray("1.00") << QByteArray("19")
                                 << false;
        QTest::newRow("kind 3") << QByteArray("2024-01-01") << QByteArray("3") << QByteArray("1.00")
                                << QByteArray("19") << false;
        QTest::newRow("kind 0") << QByteArray("2024-01-01") << QByteArray("0") << QByteArray("1.00")
                                << QByteArray("19") << false;
        QTest::newRow("amount abc") << QByteArray("2024-01-01") << QByteArray("1") << QByteArray("abc")
                                    << QByteArray("19") << false;
        QTest::newRow("amount missing") << QByteArray("2024-01-01") << QByteArray("1") << QByteArray()
                                        << QByteArray("19") << false;
        QTest::newRow("rate x") << QByteArray("2024-01-01") << QByteArray("2") << QByteArray("1.00")
                                << QByteArray("x") << false;
        QTest::newRow("negative rate") << QByteArray("2024-01-01") << QByteArray("2") << QByteArray("1.00")
                                       << QByteArray("-7") << false;
    }
    void buchungswerte()
    {
        QFETCH(QByteArray, datum);
        QFETCH(QByteArray, art);
        QFETCH(QByteArray, betrag);
        QFETCH(QByteArray, steuer);
        QFETCH(bool, lesbar);
        TBuchungswerte w;
        QCOMPARE(LeseBuchungswerte(datum, art, betrag, steuer, w), lesbar);
        if (lesbar) {
            // Only the first ten characters form the date, so 2024-05-01 10:00 reads as 1 May
            // 2024.
            QCOMPARE(w.Datum, QDate::fromString(QString::fromLatin1(datum.left(10)), QStringLiteral("yyyy-MM-dd")));
            QCOMPARE(w.Art, art.toInt());
            // The split must add up to the gross cents and must match SteuerAnteil on the stored
            // gross and rate, so bookings follow the same tax rule as the rows above.
            QCOMPARE(w.Anteil.Steuer + w.Anteil.Netto, w.Brutto.Wert);
            QCOMPARE(w.Anteil.Steuer, SteuerAnteil(w.Brutto, w.Satz).Steuer);
        }
    }

    // Zero unreadable bookings give no hint at all; one gives the German singular and more than
    // one the plural.
    void unlesbarHinweis()
    {
        QCOMPARE(UnlesbarHinweis(0), QString());
        QCOMPARE(UnlesbarHinweis(1), QStringLiteral("1 Buchung mit unlesbaren Werten wurde nicht berücksichtigt."));
        QCOMPARE(UnlesbarHinweis(3),
                 QStringLiteral("3 Buchungen mit unlesbaren Werten wurden nicht berücksichtigt."));
    }
};

ZB_CORE_TEST_MAIN(TestMoney)
#include "tst_money.moc"
