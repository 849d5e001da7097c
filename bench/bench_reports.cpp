// Times of the statements: the detailed statement of one year with 10,000
// bookings built and saved as PDF, and the category sums of one book-year
// on a database of 1,000,000 bookings (10 books x 10 years x 10,000) with
// the schema's indexes. Prints the median of repeated runs.
//
// Each figure is given as wall-clock time and as the CPU time of this
// process (the latter is what counts on a busy machine).
//
//   bench_reports [bookings-per-year [books-and-years]]   (0 skips the category step)

#include "core/reports/ReportDaten.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "render/reports/ReportBuilder.h"

#include "BenchZeit.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace zb;

namespace {

// books x years x perYear bookings, spread over every day of each year,
// income and expenses, six categories, four tax rates.
void fill(int books, int years, int perYear)
{
    const int total = books * years * perYear;
    Store().Exec(SqlLines({
                     QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < :Total)"),
                     QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext,"),
                     QStringLiteral("  Kategorie, Beleg, Betrag, Steuer, Buchungsart, Storno)"),
                     QStringLiteral("SELECT printf('BU%08d', i + 1), printf('RB%08d', 1 + i / (:Years * :PerYear)),"),
                     QStringLiteral("  printf('%04d%04d', 2015 + (i / :PerYear) % :Years, 1 + i % :PerYear),"),
                     QStringLiteral("  date(printf('%04d-01-01', 2015 + (i / :PerYear) % :Years),"),
                     QStringLiteral("       '+' || ((i % :PerYear) * 365 / :PerYear) || ' days'),"),
                     QStringLiteral("  'Buchung ' || i, 'Kategorie ' || (i % 6), 'R-' || i,"),
                     QStringLiteral("  printf('%d.%02d', 1 + (i * 7919) % 5000, i % 100),"),
                     QStringLiteral("  CASE i % 4 WHEN 0 THEN '19' WHEN 1 THEN '7' WHEN 2 THEN '0' ELSE '' END,"),
                     QStringLiteral("  1 + (i % 3 = 0), 0"),
                     QStringLiteral("FROM n"),
                 }),
                 {{QStringLiteral("Total"), total},
                  {QStringLiteral("Years"), years},
                  {QStringLiteral("PerYear"), perYear}});
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int perYear = argc > 1 ? atoi(argv[1]) : 10000;
    const int booksYears = argc > 2 ? atoi(argv[2]) : 10;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    Store().Open(dir.filePath(QStringLiteral("Konvix.dbs")));
    if (!CreateTables())
        return 2;
    CreateIndexes();

    // 1. Detailed statement of one year.
    fill(1, 1, perYear);
    TReportRequest request;
    request.mode = rmDetail;
    request.von = QDate(2015, 1, 1);
    request.bis = QDate(2015, 12, 31);
    request.steuer = true;
    request.firma = QStringList{QStringLiteral("Muster GmbH"), QStringLiteral("Inhaber: Max Muster")};
    const QString buch = QStringLiteral("RB00000001");
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    size_t pages = 0;
    TZeit build, write;
    for (int run = 0; run < 3; ++run) {
        TReportDocument doc;
        const TZeit b = median([&] { doc = BuildReport(BaueReportModell(Store(), buch, request), request); }, 1);
        const TZeit w = median(
            [&] {
                try {
                    WriteReportPdf(doc, pdf);
                } catch (const EStoreError& e) {
                    std::printf("PDF could not be written: %s\n", qPrintable(e.FullText()));
                }
            },
            1);
        pages = doc.pages.size();
        if (run == 0 || b.cpuMs + w.cpuMs < build.cpuMs + write.cpuMs) {
            build = b;
            write = w;
        }
    }
    std::printf("detailed statement, %d bookings, %zu pages, %.1f MB PDF (best of 3):\n"
                "  build %.0f ms wall / %.0f ms CPU, PDF %.0f ms wall / %.0f ms CPU, together %.0f ms CPU\n",
                perYear, pages, double(QFileInfo(pdf).size()) / 1e6, build.wallMs, build.cpuMs, write.wallMs,
                write.cpuMs, build.cpuMs + write.cpuMs);
    std::fflush(stdout);

    // 2. Category sums on 1,000,000 bookings.
    if (booksYears <= 0)
        return 0;
    Store().Exec(QStringLiteral("DELETE FROM tab_buchungen"));
    QElapsedTimer t;
    t.start();
    fill(booksYears, booksYears, perYear);
    std::printf("filled %d bookings in %.1f s\n", booksYears * booksYears * perYear, double(t.elapsed()) / 1000.0);
    std::fflush(stdout);
    // A book and a year from the middle.
    const QString mitte = QStringLiteral("RB%1").arg(std::min(5, booksYears), 8, 10, QLatin1Char('0'));
    const int jahr = 2015 + std::min(4, booksYears - 1);
    size_t categories = 0;
    const TZeit sums = median(
        [&] {
            const TReportModell s = BaueReportModell(Store(), mitte, QDate(jahr, 1, 1), QDate(jahr, 12, 31), {});
            categories = s.einnahmen.kategorien.size() + s.ausgaben.kategorien.size();
        },
        21);
    std::printf("category sums of one book-year (%d bookings, %zu category rows) among %d: %.2f ms wall / %.2f ms "
                "CPU (median of 21)\n",
                perYear, categories, booksYears * booksYears * perYear, sums.wallMs, sums.cpuMs);
    request.mode = rmKategorie;
    request.von = QDate(jahr, 1, 1);
    request.bis = QDate(jahr, 12, 31);
    const TZeit kat = median([&] { BuildReport(BaueReportModell(Store(), mitte, request), request); }, 11);
    std::printf("statement by category of that book-year built: %.2f ms wall / %.2f ms CPU (median of 11)\n",
                kat.wallMs, kat.cpuMs);
    Store().Close();
    return 0;
}
