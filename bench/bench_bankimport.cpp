// Time of the import preview of a statement with many entries (default
// 10,000) for a book that already holds half as many bookings of a few
// hundred counterparties, a quarter of the entries imported before, first
// without and then with a number of proposal rules (default 200; most fit
// no entry, so every rule is tried for nearly every line). Prints the
// median of repeated runs.
//
//   bench_bankimport [entries [runs [rules]]]

#include "core/bank/ImportRegeln.h"
#include "core/bank/KontoImport.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace zb;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    const int regeln = argc > 3 ? std::max(0, atoi(argv[3])) : 200;
    QTemporaryDir dir;
    Store().Open(dir.filePath(QStringLiteral("Konvix.dbs")));
    if (!CreateTables())
        return 1;
    UpgradeColumns();
    const QString buch = QStringLiteral("RB00000001");
    Store().Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES (:I, 'B', '2020')"),
                 {{QStringLiteral("I"), buch}});
    RunInTransaction([&](SqliteDb& tx) {
        for (int i = 0; i < n / 2; ++i)
            tx.Exec(QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, "
                                   "Kategorie, Beleg, Betrag, Steuer, Buchungsart, Storno, Dokument) VALUES "
                                   "(:I, :B, :N, :D, :T, 'Kategorie', '', :Betrag, '19.00', :A, 0, '')"),
                    {{QStringLiteral("I"), QStringLiteral("BU%1").arg(i + 1, 8, 10, QLatin1Char('0'))},
                     {QStringLiteral("B"), buch},
                     {QStringLiteral("N"), QStringLiteral("2025%1").arg(i + 1, 5, 10, QLatin1Char('0'))},
                     {QStringLiteral("D"), QDate(2025, 1, 1).addDays(i % 365).toString(Qt::ISODate)},
                     {QStringLiteral("T"), QStringLiteral("Gegenpartei Nummer %1 GmbH Rechnung").arg(i % 400)},
                     {QStringLiteral("Betrag"), QStringLiteral("%1.00").arg(10 + i % 5000)},
                     {QStringLiteral("A"), 1 + i % 2}});
    });
    TKontoauszug a;
    for (int i = 0; i < n; ++i) {
        TKontoumsatz u;
        u.Buchungsdatum = QDate(2025, 1, 1).addDays(i % 365);
        u.Gutschrift = i % 2 == 0;
        u.BetragCent = (10 + i % 5000) * 100;
        u.Waehrung = QStringLiteral("EUR");
        u.Name = QStringLiteral("Gegenpartei Nummer %1 GmbH").arg(i % 450);
        u.Verwendungszweck = QStringLiteral("Rechnung %1").arg(i);
        a.Umsaetze << u;
    }
    KontoauszugReferenzenSetzen(a);
    // A quarter of the entries imported before (a year holds at most
    // 10,000 bookings).
    QList<TImportZeile> zeilen = ErstelleImportVorschau(buch, {a});
    for (int i = 0; i < zeilen.size(); ++i)
        zeilen[i].ausgewaehlt = i % 4 == 0;
    BucheImport(buch, zeilen);

    auto messen = [&](int anzahlRegeln) {
        std::vector<double> ms;
        std::vector<double> cpu;
        int duplikate = 0;
        int vonRegel = 0;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            const std::clock_t c0 = std::clock();
            const QList<TImportZeile> v = ErstelleImportVorschau(buch, {a});
            cpu.push_back(double(std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            duplikate = int(std::count_if(v.cbegin(), v.cend(), [](const TImportZeile& z) { return z.duplikat; }));
            vonRegel = int(std::count_if(v.cbegin(), v.cend(), [](const TImportZeile& z) { return !z.regel.isEmpty(); }));
        }
        std::sort(ms.begin(), ms.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf("%d entries, %d typed bookings, %d rules: preview %.1f ms wall, %.1f ms CPU (medians of %d runs), "
                    "%d duplicates, %d proposals from rules\n",
                    n, n / 2, anzahlRegeln, ms[ms.size() / 2], cpu[cpu.size() / 2], runs, duplikate, vonRegel);
    };
    messen(0);
    if (regeln > 0) {
        // Rules of all three fields; the last one of the name rules fits
        // one counterparty in 450.
        for (int i = 0; i < regeln; ++i) {
            TImportRegel r;
            r.feld = TRegelFeld(1 + i % 3);
            r.enthaelt = i == regeln - 1 ? QStringLiteral("nummer 7 gmbh") : QStringLiteral("Lieferant %1").arg(i);
            if (i == regeln - 1)
                r.feld = TRegelFeld::Name;
            r.kategorie = QStringLiteral("Kategorie %1").arg(i);
            r.steuer = 1900;
            ImportRegelHinzufuegen(buch, r);
        }
        messen(regeln);
    }
    Store().Close();
    return 0;
}
