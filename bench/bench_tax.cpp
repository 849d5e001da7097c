// Times of the tax figures on a database of 1,000,000 bookings (10 books x
// 10 years x 10,000, years 2016-2025) with the schema's indexes: the VAT
// return of one quarter and the Anlage EÜR of one year of one book (10,000
// bookings), and the DATEV batch of that year built and written. Prints the
// median wall-clock and CPU time of repeated runs.
//
//   bench_tax [runs]

#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"
#include "core/tax/AnlageEuer.h"
#include "core/tax/DatevExport.h"
#include "core/tax/SteuerBuchungen.h"
#include "core/tax/UStVA.h"
#include "core/tax/Zuordnung.h"

#include "BenchZeit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace zb;

namespace {

// Income and expenses over every day of each year, three rates; each
// category fits its rate, so every booking can be exported.
void fill(int books, int years, int perYear)
{
    // The category follows Buchungsart (i % 3 = 0 gives 2) and the tax rate (i % 4). For i = 12:
    // Bürobedarf, Steuer 19, Buchungsart 2. For i = 5: Erlöse 7 %, Steuer 7, Buchungsart 1. Cases
    // 2 and 3 share the 0 % category, with Steuer '0' or ''. The book is 1 + i / (Years·PerYear),
    // e.g. i = 150000 gives RB00000002. The year is 2016 + (i / PerYear) % Years.
    Store().Exec(SqlLines({
                     QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < :Total)"),
                     QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext,"),
                     QStringLiteral("  Kategorie, Beleg, Betrag, Steuer, Buchungsart, Storno)"),
                     QStringLiteral("SELECT printf('BU%08d', i + 1), printf('RB%08d', 1 + i / (:Years * :PerYear)),"),
                     QStringLiteral("  printf('%04d%04d', 2016 + (i / :PerYear) % :Years, 1 + i % :PerYear),"),
                     QStringLiteral("  date(printf('%04d-01-01', 2016 + (i / :PerYear) % :Years),"),
                     QStringLiteral("       '+' || ((i % :PerYear) * 365 / :PerYear) || ' days'),"),
                     QStringLiteral("  'Buchung ' || i,"),
                     QStringLiteral("  CASE WHEN i % 3 = 0 THEN CASE i % 4 WHEN 0 THEN :A19 WHEN 1 THEN :A7 ELSE :A0 END"),
                     QStringLiteral("  ELSE CASE i % 4 WHEN 0 THEN :E19 WHEN 1 THEN :E7 ELSE :E0 END END,"),
                     QStringLiteral("  'R-' || i, printf('%d.%02d', 1 + (i * 7919) % 5000, i % 100),"),
                     QStringLiteral("  CASE i % 4 WHEN 0 THEN '19' WHEN 1 THEN '7' WHEN 2 THEN '0' ELSE '' END,"),
                     QStringLiteral("  1 + (i % 3 = 0), 0"),
                     QStringLiteral("FROM n"),
                 }),
                 {{QStringLiteral("A19"), QStringLiteral("Bürobedarf")},
                  {QStringLiteral("A7"), QStringLiteral("Telefon")},
                  {QStringLiteral("A0"), QStringLiteral("Privatentnahme")},
                  {QStringLiteral("E19"), QStringLiteral("Erlöse 19 %")},
                  {QStringLiteral("E7"), QStringLiteral("Erlöse 7 %")},
                  {QStringLiteral("E0"), QStringLiteral("Steuerfreie Umsätze")},
                  {QStringLiteral("Total"), books * years * perYear},
                  {QStringLiteral("Years"), years},
                  {QStringLiteral("PerYear"), perYear}});
    // The book rows are inserted after the bookings and all carry start year 2016.
    for (int b = 1; b <= books; ++b)
        Store().Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES (:I, :N, '2016')"),
                     {{QStringLiteral("I"), QStringLiteral("RB%1").arg(b, 8, 10, QLatin1Char('0'))},
                      {QStringLiteral("N"), QStringLiteral("Buch %1").arg(b)}});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument parses as 0 and is raised to 1 run. Without an argument, 9 runs are
    // made.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    Store().Open(dir.filePath(QStringLiteral("Konvix.dbs")));
    if (!CreateTables())
        return 2;
    QElapsedTimer t;
    t.start();
    // The size is fixed at 10 × 10 × 10,000 whatever the arguments.
    fill(10, 10, 10000);
    UpgradeColumns();
    // The indexes are created only after the million rows are in, so each is built once.
    CreateIndexes();
    std::printf("filled 1000000 bookings in %.1f s\n", double(t.elapsed()) / 1000.0);
    // The fifth book holds rows i = 400000..499999. With years 2016–2025, 2025 is its last year.
    const QString buch = QStringLiteral("RB00000005");
    // These tax settings are stored for the book before the DATEV export runs.
    TSteuerEinstellungen e;
    e.berater = QStringLiteral("1001");
    e.mandant = QStringLiteral("1");
    SpeichereSteuerEinstellungen(Store(), buch, e);

    int n = 0;
    const TZeit ustva = median([&] {
        // n keeps the count from the last run for the printed line. If categories are left open,
        // each run prints a failure line, but the timing goes on.
        const TUStVA r = BerechneUStVA(Store(), buch, 2025, 42);
        n = int(r.buchungen.size());
        if (!r.offeneKategorien.isEmpty())
            std::printf("VAT return failed\n");
    }, runs);
    std::printf("VAT return of a quarter (%d bookings): %.1f ms wall, %.1f ms CPU (target 20 ms)\n", n, ustva.wallMs,
                ustva.cpuMs);
    const TZeit euer = median([&] {
        const TAnlageEuer r = BerechneAnlageEuer(Store(), buch, 2025);
        n = int(r.buchungen.size());
        if (!r.offeneKategorien.isEmpty())
            std::printf("Anlage EÜR failed\n");
    }, runs);
    std::printf("Anlage EUER of a year (%d bookings): %.1f ms wall, %.1f ms CPU (target 20 ms)\n", n, euer.wallMs,
                euer.cpuMs);
    // Only the reading step is timed here, to show what part of the figures above it takes.
    const TZeit lesen = median([&] {
        n = int(LadeSteuerBuchungen(Store(), buch, QDate(2025, 1, 1), QDate(2025, 12, 31), false).size());
    }, runs);
    std::printf("  of it reading the year's bookings (%d): %.1f ms wall, %.1f ms CPU\n", n, lesen.wallMs, lesen.cpuMs);
    const QString datei = dir.filePath(QStringLiteral("EXTF.csv"));
    // If the export throws, n is not updated and still holds the count from the reading step, and
    // the printed time includes the failed runs.
    const TZeit datev = median([&] {
        try {
            n = DatevExportSchreiben(Store(), buch, QDate(2025, 1, 1), QDate(2025, 12, 31),
                                     QDateTime::currentDateTime(), datei)
                    .buchungen;
        } catch (const EStoreError& err) {
            // Only the first 300 characters of the error text are printed.
            std::printf("DATEV export failed: %s\n", qPrintable(err.Text().left(300)));
        }
    }, runs);
    std::printf("DATEV batch of a year (%d bookings) built and written: %.1f ms wall, %.1f ms CPU (target 300 ms)\n",
                n, datev.wallMs, datev.cpuMs);
    return 0;
}
