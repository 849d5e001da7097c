// The report page with a long statement: the detailed statement of one year
// with N bookings (default 14,000, about 300 landscape pages). Prints how long
// the page takes until its first page is on screen, until every page is
// built and until the thumbnails are filled while the event loop keeps
// running, and the longest turn of the event loop meanwhile (how long input
// may wait). Times are wall clock and the process's CPU time.
//
//   bench_reportpage [bookings]

#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "gui/pages/reports/Frame_Reports.h"
#include "gui/pages/reports/PrinterChoice.h"
#include "gui/pages/reports/ReportPreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double cpuNowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

} // namespace

using namespace zb;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int total = argc > 1 ? std::atoi(argv[1]) : 14000;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    Store().Open(dir.filePath("Konvix.dbs"));
    if (!CreateTables())
        return 2;
    CreateIndexes();
    Store().Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) "
                                "VALUES ('RB00000001', 'Laden', '2025')"));
    Store().Exec(SqlLines({
                     QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < :Total)"),
                     QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext,"),
                     QStringLiteral("  Kategorie, Beleg, Betrag, Steuer, Buchungsart, Storno)"),
                     QStringLiteral("SELECT printf('BU%08d', i + 1), 'RB00000001', printf('2025%04d', 1 + i),"),
                     QStringLiteral("  date('2025-01-01', '+' || (i * 365 / :Total) || ' days'),"),
                     QStringLiteral("  'Buchung ' || i, 'Kategorie ' || (i % 6), 'R-' || i,"),
                     QStringLiteral("  printf('%d.%02d', 1 + (i * 7919) % 5000, i % 100), '19', 1 + i % 2, 0 FROM n"),
                 }),
                 {{QStringLiteral("Total"), total}});

    SetPrinterNamesSource([] { return QStringList(); });   // the preview on A4, as without a printer
    TReportRequest request;
    request.mode = rmDetail;
    request.von = QDate(2025, 1, 1);
    request.bis = QDate(2025, 12, 31);

    QElapsedTimer t;
    const double cpu0 = cpuNowMs();
    t.start();
    TFrame_Reports page(nullptr, request, QStringLiteral("RB00000001"));
    page.resize(1200, 800);
    page.show();
    QApplication::processEvents();
    const QImage first = page.PrintPreview->viewport()->grab().toImage();
    const double firstMs = double(t.nsecsElapsed()) / 1e6;
    const double firstCpu = cpuNowMs() - cpu0;
    const int firstPages = page.ReadyPages();
    double longestBuildTurnMs = 0;
    int longestBuildTurnAt = 0;   // pages ready before that turn
    QElapsedTimer turn;
    while (page.Building()) {
        const int before = page.ReadyPages();
        turn.start();
        QApplication::processEvents();
        const double ms = double(turn.nsecsElapsed()) / 1e6;
        if (ms > longestBuildTurnMs) {
            longestBuildTurnMs = ms;
            longestBuildTurnAt = before;
        }
    }
    const double builtMs = double(t.nsecsElapsed()) / 1e6;
    const double builtCpu = cpuNowMs() - cpu0;
    const int pages = int(page.Document().pages.size());
    double longestTurnMs = 0;
    while (page.ThumbnailCount() < pages) {
        turn.start();
        QApplication::processEvents();
        longestTurnMs = std::max(longestTurnMs, double(turn.nsecsElapsed()) / 1e6);
    }
    const double thumbsMs = double(t.nsecsElapsed()) / 1e6;
    const double thumbsCpu = cpuNowMs() - cpu0;
    std::printf("detailed statement, %d bookings, %d pages\n", total, pages);
    std::printf("first page on screen: %.0f ms wall / %.0f ms CPU (image %dx%d, %d page(s) ready)\n", firstMs,
                firstCpu, first.width(), first.height(), firstPages);
    std::printf("all pages built: %.0f ms wall / %.0f ms CPU\n", builtMs, builtCpu);
    std::printf("all thumbnails filled: %.0f ms wall / %.0f ms CPU\n", thumbsMs, thumbsCpu);
    std::printf("longest turn of the event loop while pages are built: %.0f ms (after page %d), while only "
                "thumbnails are drawn: %.0f ms\n",
                longestBuildTurnMs, longestBuildTurnAt, longestTurnMs);
    Store().Close();
    return 0;
}
