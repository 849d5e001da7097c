// Times of the statements: the detailed statement of one year with 10,000
// bookings built and saved as PDF, and the category sums of one book-year
// on a database of 1,000,000 bookings (10 books x 10 years x 10,000) with
// the schema's indexes. Prints the median of repeated runs.
//
//   bench_reports [bookings-per-year]

#include "core/reports/ReportDaten.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "render/reports/ReportBuilder.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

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
    double buildMs = 0;
    double pdfMs = 0;
    const double totalMs = medianMs(
        [&] {
            QElapsedTimer t;
            t.start();
            const TReportDocument doc = BuildReport(Store(), buch, request);
            buildMs = double(t.nsecsElapsed()) / 1e6;
            t.restart();
            if (!WriteReportPdf(doc, pdf))
                std::printf("PDF could not be written\n");
            pdfMs = double(t.nsecsElapsed()) / 1e6;
            pages = doc.pages.size();
        },
        3);
    std::printf("detailed statement, %d bookings, %zu pages: build + PDF %.0f ms (last run: build %.0f ms, PDF %.0f ms, "
                "%.1f MB)\n",
                perYear, pages, totalMs, buildMs, pdfMs, double(QFileInfo(pdf).size()) / 1e6);

    // 2. Category sums on 1,000,000 bookings.
    Store().Exec(QStringLiteral("DELETE FROM tab_buchungen"));
    QElapsedTimer t;
    t.start();
    fill(10, 10, perYear);
    std::printf("filled %d bookings in %.1f s\n", 10 * 10 * perYear, double(t.elapsed()) / 1000.0);
    size_t categories = 0;
    const double sumsMs = medianMs(
        [&] {
            const TReportSummen s =
                LadeReportSummen(Store(), QStringLiteral("RB00000005"), QDate(2019, 1, 1), QDate(2019, 12, 31));
            categories = s.einnahmen.size() + s.ausgaben.size();
        },
        21);
    std::printf("category sums of one book-year (%d bookings, %zu category rows) among %d: %.2f ms\n", perYear,
                categories, 10 * 10 * perYear, sumsMs);
    request.mode = rmKategorie;
    request.von = QDate(2019, 1, 1);
    request.bis = QDate(2019, 12, 31);
    const double katMs = medianMs([&] { BuildReport(Store(), QStringLiteral("RB00000005"), request); }, 11);
    std::printf("statement by category, same book-year, built: %.2f ms\n", katMs);
    Store().Close();
    return 0;
}
