// Time of the year summary query: sums of one book over a year and over a
// month, on a database of books x years x bookings (default 10 x 10 x 10000)
// with the (Buch_ID, Datum) index. Prints the median of repeated runs.
//
//   bench_summary [books years bookings-per-year]

#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/summary/Gewinnermittlung.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

using namespace zb;

namespace {
// Calls fn runs times, timing each call by wall clock, sorts the times and returns the element at
// size/2. With 51 runs that is index 25, the true median. runs must be at least 1, or ms[0] is
// read from an empty vector.
double medianMs(const std::function<void()>& fn, int runs)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int books = argc > 1 ? atoi(argv[1]) : 10;
    const int years = argc > 2 ? atoi(argv[2]) : 10;
    const int perYear = argc > 3 ? atoi(argv[3]) : 10000;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    Store().Open(dir.filePath("Konvix.dbs"));
    if (!CreateTables())
        return 2;
    CreateIndexes();

    QElapsedTimer fill;
    fill.start();
    // The fixed seed makes every fill produce the same dates and amounts.
    QRandomGenerator rng(42);
    int key = 0;
    // The indexes already exist here, so every insert also updates them. All rows go in as one
    // transaction.
    RunInTransaction([&](SqliteDb& db) {
        for (int b = 1; b <= books; ++b) {
            const QString buch = QStringLiteral("RB%1").arg(b, 8, 10, QLatin1Char('0'));
            for (int y = 0; y < years; ++y) {
                const int year = 2010 + y;
                for (int n = 1; n <= perYear; ++n) {
                    // bounded(365) yields 0..364 days, so each date stays within its year. Amounts
                    // are 1..499,999 cents, e.g. 12345 → "123.45" and 5 → "0.05". Buchungsart is 1
                    // or 2.
                    const QDate d = QDate(year, 1, 1).addDays(rng.bounded(365));
                    const qint64 cents = rng.bounded(1, 500000);
                    db.Exec(QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Betrag, "
                                           "Buchungsart) VALUES (:Id, :Buch, :Nr, :Datum, :Betrag, :Art)"),
                            {{"Id", QStringLiteral("BU%1").arg(++key, 8, 10, QLatin1Char('0'))},
                             {"Buch", buch},
                             {"Nr", QString::number(year * 10000 + n)},
                             {"Datum", d.toString("yyyy-MM-dd")},
                             {"Betrag", QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'))},
                             {"Art", int(rng.bounded(1, 3))}});
                }
            }
        }
    });
    std::printf("filled %d bookings in %lld ms\n", key, static_cast<long long>(fill.elapsed()));

    // Book and year from the middle: with 10 books and 10 years this is RB00000006 and 2015.
    const QString buch = QStringLiteral("RB%1").arg(books / 2 + 1, 8, 10, QLatin1Char('0'));
    const int year = 2010 + years / 2;
    TGewinnSummen s;
    // The call with 0 is reported as the year summary and the one with 3 as a month summary of
    // about perYear/12 bookings.
    const double yearMs = medianMs([&] { LadeGewinnSummen(buch, year, 0, s); }, 51);
    std::printf("year summary  (%d bookings):  %8.2f ms median\n", perYear, yearMs);
    const double monthMs = medianMs([&] { LadeGewinnSummen(buch, year, 3, s); }, 51);
    std::printf("month summary (~%d bookings): %8.2f ms median\n", perYear / 12, monthMs);
    // For comparison: the database's own floating-point sum over the same
    // rows, and a count the index alone answers.
    const SqlParams range = {{"B", buch},
                             {"Von", QStringLiteral("%1-01-01").arg(year)},
                             {"Bis", QStringLiteral("%1-01-01").arg(year + 1)}};
    const double floatMs = medianMs(
        [&] {
            Store().Query(QStringLiteral("SELECT Buchungsart, SUM(Betrag) S FROM tab_buchungen WHERE Buch_ID=:B "
                                         "AND Datum >= :Von AND Datum < :Bis GROUP BY Buchungsart"),
                          range);
        },
        51);
    std::printf("reference: SUM(Betrag) as float:  %8.2f ms median\n", floatMs);
    const double countMs = medianMs(
        [&] {
            Store().Query(QStringLiteral("SELECT COUNT(*) N FROM tab_buchungen WHERE Buch_ID=:B "
                                         "AND Datum >= :Von AND Datum < :Bis"),
                          range);
        },
        51);
    std::printf("reference: COUNT(*) from the index: %8.2f ms median\n", countMs);
    // The fill starts at 2010, so 1999 has no rows and this times the query on an empty range.
    const double emptyMs = medianMs([&] { LadeGewinnSummen(buch, 1999, 0, s); }, 51);
    std::printf("empty year:                  %8.2f ms median\n", emptyMs);
    return 0;
}
