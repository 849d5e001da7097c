// Start-up benchmark: time from process start to the book management page
// being shown, and resident memory at that moment, with 10 books and
// 100,000 bookings in the database. Each run is a fresh process.
//
//   bench_startup [runs]

#include "gui/Form_Konvix.h"
#include "core/Folders.h"
#include "gui/pages/books/Frame_Verwaltung.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>

using namespace zb;

namespace {
// Builds the environment for the child processes. HOME and every XDG directory point into the
// given directory, so the prepare and measure children both resolve their data folder under the
// same temporary home and never under the real user's. XDG_DOCUMENTS_DIR is dropped so no
// documents path is inherited from outside that home. Without DISPLAY or WAYLAND_DISPLAY the
// offscreen platform is chosen so the window can still be created.
QProcessEnvironment homeEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    // main creates this directory and restricts it to its owner before any child starts.
    env.insert("XDG_RUNTIME_DIR", home + "/runtime");
    env.remove("XDG_DOCUMENTS_DIR");
    if (!env.contains("DISPLAY") && !env.contains("WAYLAND_DISPLAY"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// Runs in a child process started with the argument "prepare". It creates the schema in
// DefaultDataDir() and fills it with 10 books and 100,000 bookings. It returns 1 if the tables
// cannot be created; main treats any non-zero exit as a failed preparation.
int prepare(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QDir().mkpath(DefaultDataDir());
    Store().Open(DefaultDataDir() + "Konvix.dbs");
    if (!CreateTables())
        return 1;
    // Every insert runs inside one transaction.
    RunInTransaction([](SqliteDb& db) {
        for (int b = 1; b <= 10; ++b)
            db.Exec("INSERT INTO tab_buecher (Buch_ID, Unternehmen_ID, Finanzamt_ID, Bezeichnung, Startjahr, "
                    "Beschreibung) VALUES (:Id, '', '', :Name, '2015', :Text)",
                    {{"Id", QStringLiteral("RB%1").arg(b, 8, 10, QLatin1Char('0'))},
                     {"Name", QStringLiteral("Zahlbord Nr. %1").arg(b)},
                     {"Text", QStringLiteral("Beschreibung für Zahlbord %1").arg(b)}});
        for (int i = 1; i <= 100000; ++i) {
            // Worked example for i = 37: book 8, year 2018, date 2018-02-10, Nummer "20180037",
            // Betrag "37.37", Buchungsart 2.
            const int book = 1 + i % 10;
            const int year = 2015 + (i / 10) % 10;
            const QString date = QStringLiteral("%1-%2-%3").arg(year).arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            db.Exec("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, Kategorie, Beleg, "
                    "Betrag, Steuer, Buchungsart, Storno, Dokument) VALUES (:Id, :Buch, :Nr, :Datum, :Text, :Kat, "
                    ":Beleg, :Betrag, '19.00', :Art, 0, '')",
                    {{"Id", QStringLiteral("BU%1").arg(i, 8, 10, QLatin1Char('0'))},
                     {"Buch", QStringLiteral("RB%1").arg(book, 8, 10, QLatin1Char('0'))},
                     {"Nr", QStringLiteral("%1%2").arg(year).arg(i % 10000, 4, 10, QLatin1Char('0'))},
                     {"Datum", date},
                     {"Text", QStringLiteral("Büromaterial und Porto %1").arg(i)},
                     {"Kat", QStringLiteral("Bürobedarf")},
                     {"Beleg", QStringLiteral("R-%1").arg(i)},
                     {"Betrag", QStringLiteral("%1.%2").arg(i % 997).arg(i % 100, 2, 10, QLatin1Char('0'))},
                     {"Art", 1 + i % 2}});
        }
    });
    // The indexes are created after the bulk insert, so each is built once over the filled table.
    CreateIndexes();
    Store().Close();
    return 0;
}

// Reads the VmRSS line of /proc/self/status and returns its value in kB, or -1 if the file cannot
// be opened or has no such line. Example: "VmRSS:   51234 kB" → mid(6) and trimmed gives "51234
// kB" → first field 51234.
long residentKiB()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Runs in a child process started with "measure". If Startup() fails it prints nothing and returns
// 1, which the parent reports as a page that was not shown. The wait loop blocks up to 5 ms per
// turn until the window is exposed and the visible active frame is the book management page.
int measure(int argc, char** argv)
{
    QApplication app(argc, argv);
    int rc = 1;
    {
        TForm_Konvix window;
        if (window.Startup()) {
            window.show();
            // Shown means: the window is exposed and the book page is visible.
            while (!(window.windowHandle() && window.windowHandle()->isExposed()
                     && qobject_cast<TFrame_Verwaltung*>(window.ActiveFrame())
                     && window.ActiveFrame()->isVisible()))
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            // Handles events still queued after the page became visible, then prints "SHOWN <kB>".
            // The flush is needed because stdout goes to a pipe, and the parent stops its clock
            // when this line arrives.
            QCoreApplication::processEvents();
            std::printf("SHOWN %ld\n", residentKiB());
            std::fflush(stdout);
            rc = 0;
        }
    }
    return rc;
}
} // namespace

int main(int argc, char** argv)
{
    // The same executable is started again as a child, and the first argument selects that child's
    // role.
    if (argc > 1 && QByteArray(argv[1]) == "prepare")
        return prepare(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "measure")
        return measure(argc, argv);

    QCoreApplication app(argc, argv);
    // A non-numeric argument parses as 0 and is raised to 1 run. Without an argument, 7 runs are
    // made.
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 7;
    QTemporaryDir home;
    QDir().mkpath(home.path() + "/runtime");
    QFile::setPermissions(home.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QProcessEnvironment env = homeEnvironment(home.path());
    const QString self = QCoreApplication::applicationFilePath();

    QProcess prep;
    prep.setProcessEnvironment(env);
    QElapsedTimer prepTimer;
    prepTimer.start();
    prep.start(self, {"prepare"});
    // Preparation may take up to 10 minutes; a timeout or non-zero exit aborts the benchmark.
    if (!prep.waitForFinished(600000) || prep.exitCode() != 0) {
        std::fprintf(stderr, "preparing the database failed\n");
        return 1;
    }
    // The size is read from this path under the temporary home. If the file is not there,
    // QFileInfo reports 0 MB.
    std::printf("database: 10 books, 100000 bookings, %.1f MB, prepared in %lld ms\n",
                QFileInfo(home.path() + "/Documents/Zahlbord 3/Konvix.dbs").size() / 1048576.0,
                prepTimer.elapsed());

    QList<double> times;
    QList<long> rss;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer t;
        t.start();
        p.start(self, {"measure"});
        QByteArray out;
        // The clock stops at the first newline from the child, so window teardown and process exit
        // are not timed. Each wait gives up after 30 s without output.
        while (!out.contains('\n') && p.waitForReadyRead(30000))
            out += p.readAllStandardOutput();
        const double ms = t.nsecsElapsed() / 1e6;
        p.waitForFinished(30000);
        // Output without "SHOWN" means Startup failed or the wait timed out. The child's stderr is
        // shown and the whole benchmark ends.
        if (!out.startsWith("SHOWN")) {
            std::fprintf(stderr, "run %d: the book page was not shown\n%s\n", i + 1,
                         p.readAllStandardError().constData());
            return 1;
        }
        times << ms;
        // mid(6) skips "SHOWN " and leaves the kB figure, which is divided by 1024 for MB.
        rss << out.mid(6).trimmed().toLong();
        std::printf("run %d: %.1f ms to book page, RSS %.1f MB\n", i + 1, ms, rss.last() / 1024.0);
    }
    // Both lists are sorted on their own, so the median and maximum of each series are
    // independent. With 7 runs the median is index 3; with an even count it is the upper of the
    // two middle values.
    std::sort(times.begin(), times.end());
    std::sort(rss.begin(), rss.end());
    std::printf("start-up to book page: median %.1f ms, max %.1f ms (target < 300 ms)\n", times[times.size() / 2],
                times.last());
    std::printf("resident memory then: median %.1f MB, max %.1f MB (target < 60 MB)\n",
                rss[rss.size() / 2] / 1024.0, rss.last() / 1024.0);
    return 0;
}
