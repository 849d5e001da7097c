// CSV benchmark on a database of 1,000,000 bookings (10 books x 10 years x
// 10,000): import of a 10,000-line file into an empty year of one book (one
// transaction, committed) and export of one full year of 10,000 bookings
// (list query, lines, file). Prints medians in milliseconds, wall clock and
// the process's CPU time (steadier on a loaded machine).
//
//   bench_csv [runs]

#include "core/bookings/BookingQuery.h"
#include "core/csv/CsvBuchungen.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace zb;

namespace {
// Fills the table in one transaction with n from 0 to 999,999: n / 100000 picks the book and (n /
// 10000) % 10 the year. So n from 0 to 9,999 are exactly the 10,000 bookings of RB00000001 dated
// 2015, the year exported below. Book RB00000002 holds the years 2015 to 2024.
void buildDatabase()
{
    RunInTransaction([](SqliteDb& db) {
        for (int b = 1; b <= 10; ++b)
            db.Exec("INSERT INTO tab_buecher (Buch_ID,Unternehmen_ID,Finanzamt_ID,Bezeichnung,Startjahr,Beschreibung) "
                    "VALUES (:Id,'','',:Name,'2015','')",
                    {{"Id", QStringLiteral("RB%1").arg(b, 8, 10, QLatin1Char('0'))},
                     {"Name", QStringLiteral("Buch %1").arg(b)}});
        // Every text holds a double quote and a semicolon, characters that a CSV field has to
        // quote. Export and import therefore deal with them on every line.
        db.Exec("WITH RECURSIVE seq(n) AS (SELECT 0 UNION ALL SELECT n+1 FROM seq WHERE n<999999) "
                "INSERT INTO tab_buchungen (Buchung_ID,Buch_ID,Nummer,Datum,Buchungstext,Kategorie,Beleg,Betrag,"
                "Steuer,Buchungsart,Storno,Dokument) "
                "SELECT printf('BU%08d',n+1), printf('RB%08d',n/100000+1), "
                "(2015+(n/10000)%10)||printf('%04d',n%10000+1), "
                "printf('%04d-%02d-%02d',2015+(n/10000)%10,1+(n%10000)/834,1+n%28), "
                "'Buchung \"Nummer\"; '||n, 'Büromaterial', 'RE-'||n, printf('%d.%02d',n%5000,n%100), '19.00', "
                "1+n%2, 0, '' FROM seq");
    });
    CreateIndexes();
}

// Measures CPU time of the whole process, all threads included; 1 s and 250,000,000 ns give 1250
// ms.
double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Returns the upper median of a copy. The vector is never empty here, since runs is at least 1.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    Store().Open(dir.filePath("bench.dbs"));
    CreateTables();
    QElapsedTimer t;
    t.start();
    buildDatabase();
    // t.elapsed() is in milliseconds, so dividing by 1000 prints seconds.
    std::printf("database of 1,000,000 bookings built in %.1f s\n", t.elapsed() / 1000.0);

    // The import file: one full year of book 1 as the export writes it,
    // imported into book 2 as the year 2026.
    TBuchungFilter f;
    f.buchId = "RB00000001";
    f.jahr = 2015;
    const QString csv = dir.filePath("jahr.csv");
    std::vector<double> exportMs, importMs, exportCpu, importCpu;
    // Each run reloads the list and overwrites the same file, so the import below reads the file
    // written by the last run.
    for (int r = 0; r < runs; ++r) {
        t.restart();
        const double c0 = cpuMs();
        const auto rows = LadeBuchungsliste(f);
        try {
            zb::CsvExportSchreiben(csv, rows);
        } catch (const zb::EStoreError& e) {
            std::printf("export failed: %s\n", qPrintable(e.FullText()));
            return 1;
        }
        exportMs.push_back(t.nsecsElapsed() / 1e6);
        exportCpu.push_back(cpuMs() - c0);
    }
    QFile in(csv);
    in.open(QIODevice::ReadOnly);
    // Every .2015 followed by a closing quote becomes .2026. This moves the dates into 2026, a
    // year that book RB00000002 does not hold yet.
    const QByteArray bytes = in.readAll().replace(".2015\"", ".2026\"");
    for (int r = 0; r < runs; ++r) {
        t.restart();
        const double c0 = cpuMs();
        zb::TCsvImportErgebnis res;
        try {
            res = zb::CsvImportDaten(Store(), "RB00000002", bytes);
        } catch (const zb::EStoreError& e) {
            std::printf("import failed: %s\n", qPrintable(e.FullText()));
            return 1;
        }
        importMs.push_back(t.nsecsElapsed() / 1e6);
        importCpu.push_back(cpuMs() - c0);
        // All 10,000 lines must be stored; any other count ends the benchmark with 1.
        if (res.importiert != 10000) {
            std::printf("import stored %d bookings instead of 10000\n", res.importiert);
            return 1;
        }
        // Removing the imported year outside the timing leaves it empty again, so every run
        // imports into the same state.
        Store().Exec("DELETE FROM tab_buchungen WHERE Buch_ID='RB00000002' AND Datum>='2026-01-01'");
    }
    std::printf("export of 10,000 bookings (query, lines, file): median %.1f ms (CPU %.1f ms)\n", median(exportMs),
                median(exportCpu));
    std::printf("import of 10,000 lines into 1,000,000 bookings (one committed transaction): median %.1f ms "
                "(CPU %.1f ms)\n",
                median(importMs), median(importCpu));
    Store().Close();
    return 0;
}
