// Booking page benchmark on a database of 10 books x 10 years x 10,000
// bookings: keystroke to list updated for a search in one year, the list
// query alone, year switch, save of a new booking, delete, opening the page
// and the resident memory afterwards. Prints medians in milliseconds.
//
//   bench_booking [runs] [--cpu]
//
// With --cpu the figures are the main thread's CPU time instead of wall
// time: on a machine busy with other work (a build beside it) that is the
// closer estimate of the quiet wall time; it leaves out waiting for the disk.

#include "core/AppState.h"
#include "gui/Messages.h"
#include "core/bookings/BookingQuery.h"
#include "core/store/RowReader.h"
#include "core/store/Schema.h"
#include "core/summary/Gewinnermittlung.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"
#include "gui/pages/bookings/BuchungListModel.h"
#include "gui/pages/bookings/Frame_Buchen.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

using namespace zb;

namespace {
// Answers each message with Yes when it offers a Yes button and with OK otherwise, so
// confirmations such as the one on delete go ahead unattended. File choices get an empty name.
class YesPresenter : public MessagePresenter {
public:
    TModalResult Present(const MessageRequest& r) override
    {
        return (r.buttons & mbYes) ? TModalResult::mrYes : TModalResult::mrOK;
    }
    QString ChooseFile(FileDialogRequest&) override { return QString(); }
};

void buildDatabase()
{
    // All rows go in within one transaction. n runs from 0 to 999,999: n / 100000 picks the book
    // and (n / 10000) % 10 the year. So n = 123456 is book RB00000002, year 2017, number 20173457,
    // month 1 + 3456 / 834 = 5, day 1 + 123456 % 28 = 5. Months stay within 1..12 and days within
    // 1..28, so every date is valid.
    RunInTransaction([](SqliteDb& db) {
        for (int b = 1; b <= 10; ++b)
            db.Exec("INSERT INTO tab_buecher (Buch_ID,Unternehmen_ID,Finanzamt_ID,Bezeichnung,Startjahr,Beschreibung) "
                    "VALUES (:Id,'','',:Name,'2015','')",
                    {{"Id", QStringLiteral("RB%1").arg(b, 8, 10, QLatin1Char('0'))},
                     {"Name", QStringLiteral("Buch %1").arg(b)}});
        // 1,000,000 rows: book b, year y, counter i; every seventh text holds
        // an umlaut word so that the search finds about 1,400 rows a year.
        db.Exec("WITH RECURSIVE seq(n) AS (SELECT 0 UNION ALL SELECT n+1 FROM seq WHERE n<999999) "
                "INSERT INTO tab_buchungen (Buchung_ID,Buch_ID,Nummer,Datum,Buchungstext,Kategorie,Beleg,Betrag,"
                "Steuer,Buchungsart,Storno,Dokument) "
                "SELECT printf('BU%08d',n+1), printf('RB%08d',n/100000+1), "
                "(2015+(n/10000)%10)||printf('%04d',n%10000+1), "
                "printf('%04d-%02d-%02d',2015+(n/10000)%10,1+(n%10000)/834,1+n%28), "
                "CASE n%7 WHEN 0 THEN 'Überweisung Kunde '||n ELSE 'Buchung Nummer '||n END, "
                ":Kat, 'RE-'||n, printf('%d.%02d',n%5000,n%100), '19.00', 1+n%2, 0, '' FROM seq",
                {{"Kat", QStringLiteral("Büromaterial")}});
    });
    // The indexes are built once over the full table after the insert rather than being kept up
    // while a million rows go in.
    CreateIndexes();
}

// Takes a copy, so the caller's samples keep their order. For an even count it returns the upper
// of the two middle values (four samples give the third smallest), and it returns 0 when there are
// none.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Set by --cpu. It switches ms() from wall time to the main thread's CPU time.
bool g_cpuTime = false;

// For example, 2 s and 500,000,000 ns give 2500 ms. Only the calling thread's time counts, so work
// on other threads is left out.
double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double ms(const std::function<void()>& fn)
{
    if (g_cpuTime) {
        const double start = threadCpuMs();
        fn();
        return threadCpuMs() - start;
    }
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed()) / 1e6;
}

// Reads the VmRSS line of /proc/self/status, which is given in kB: "VmRSS:   123456 kB" yields
// 123456. When the file cannot be opened or holds no such line, the result is 0.
long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // The platform has to be chosen before QApplication is constructed. The offscreen one lets the
    // page be shown and painted without a display, while a value already set in the environment is
    // kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 9;
    // Any argument other than --cpu is taken as the run count. Text that atoi cannot read gives 0,
    // which becomes one run.
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--cpu")
            g_cpuTime = true;
        else
            runs = qMax(1, atoi(argv[i]));
    }
    std::printf("clock: %s\n", g_cpuTime ? "main thread CPU time" : "wall time");
    QTemporaryDir dir;
    // Settings go to a file in the temporary directory, which is removed at exit together with the
    // database.
    App().settingsFile = dir.filePath("Konvix.ini");
    YesPresenter presenter;
    SetMessagePresenter(&presenter);

    Store().Open(dir.filePath("Konvix.dbs"));
    CreateTables();
    std::printf("building 1,000,000 bookings: %.0f ms\n", ms(buildDatabase));
    // Book 5 holds n from 400,000 to 499,999: ten years of 10,000 bookings each.
    App().CurrentBuchID = QStringLiteral("RB00000005");

    // Page open: construction, initial year and the list of one full year.
    std::vector<double> open;
    std::unique_ptr<TFrame_Buchen> page;
    for (int r = 0; r < runs; ++r) {
        // The previous page is destroyed before the clock starts, so its teardown is not part of
        // the figure.
        page.reset();
        open.push_back(ms([&] {
            // The factory of the page table, which also chooses the initial year.
            page.reset(static_cast<TFrame_Buchen*>(CreateFrame_Buchen(nullptr)));
            page->resize(1200, 800);
            page->show();
            page->WaehleJahr(QStringLiteral("2020"));
            // repaint() paints at once instead of queueing an update, so drawing the visible rows
            // falls inside the measured time.
            page->Grid()->viewport()->repaint();
        }));
    }
    std::printf("page open with 10,000 rows:      %7.2f ms\n", median(open));

    // Year switch between two full years.
    std::vector<double> yearSwitch;
    for (int r = 0; r < runs; ++r)
        yearSwitch.push_back(ms([&] {
            // The page was left on 2020, so run 0 goes to 2021 and the runs then alternate, each
            // one a real switch.
            page->WaehleJahr(r % 2 ? QStringLiteral("2020") : QStringLiteral("2021"));
            page->Grid()->viewport()->repaint();
        }));
    std::printf("year switch (10,000 rows):       %7.2f ms\n", median(yearSwitch));

    // Search as you type in the text column: each keystroke rebuilds the list.
    page->SuchSpalteBox()->setCurrentIndex(int(TSuchSpalte::Buchungstext));
    std::vector<double> keystroke;
    int shown = 0;
    for (int r = 0; r < runs; ++r) {
        // Each run starts from an empty field and times the four keystrokes one by one, so the
        // vector ends with four samples per run.
        page->SucheEdit()->clear();
        for (const QChar c : QStringLiteral("über")) {
            keystroke.push_back(ms([&] {
                page->SucheEdit()->insert(QString(c));
                page->Grid()->viewport()->repaint();
            }));
        }
        // Every seventh stored text begins with a capital Ü. This count is therefore above zero
        // only if the search for the lowercase word ignores case.
        shown = page->Model()->BookingCount();
    }
    std::printf("keystroke to list (\"über\"):      %7.2f ms  (%d rows at the end)\n", median(keystroke), shown);

    // Takes the filter the page built for the last search, copied so it can be changed for the
    // following queries without touching the page.
    TBuchungFilter f = page->AktuellerFilter();
    std::vector<double> query;
    for (int r = 0; r < runs; ++r)
        query.push_back(ms([&] { LadeBuchungsliste(f); }));
    std::printf("list query alone (\"über\"):       %7.2f ms\n", median(query));
    f.suche = QStringLiteral("2020-0007");
    f.spalte = TSuchSpalte::Nummer;
    query.clear();
    for (int r = 0; r < runs; ++r)
        query.push_back(ms([&] { LadeBuchungsliste(f); }));
    std::printf("list query alone (\"2020-0007\"):  %7.2f ms\n", median(query));
    // Clearing the field makes the page rebuild its own list; that happens outside every
    // measurement.
    page->SucheEdit()->clear();
    f.suche.clear();
    query.clear();
    for (int r = 0; r < runs; ++r)
        query.push_back(ms([&] { LadeBuchungsliste(f); }));
    std::printf("list query alone (full year):    %7.2f ms\n", median(query));
    query.clear();
    for (int r = 0; r < runs; ++r)
        query.push_back(ms([&] {
            // Reads the same columns and year range as the list, through the store's query call.
            // The next measurement steps through the same rows to set the cost of building the
            // result apart.
            Store().Query(QStringLiteral("SELECT Buchung_ID,Buch_ID,Nummer,Datum,Buchungstext,Kategorie,Beleg,Betrag,"
                                         "Steuer,Buchungsart,Dokument FROM tab_buchungen WHERE Buch_ID=:B AND "
                                         "Datum>=:V AND Datum<:Bis ORDER BY Datum"),
                          {{"B", f.buchId}, {"V", QStringLiteral("2020-01-01")}, {"Bis", QStringLiteral("2021-01-01")}});
        }));
    std::printf("  of it the store's result read: %7.2f ms\n", median(query));
    query.clear();
    for (int r = 0; r < runs; ++r)
        query.push_back(ms([&] {
            zb::TRowReader rows(Store(),
                                QStringLiteral("SELECT Buchung_ID,Buch_ID,Nummer,Datum,Buchungstext,Kategorie,Beleg,"
                                               "Betrag,Steuer,Buchungsart,Dokument FROM tab_buchungen WHERE "
                                               "Buch_ID=:B AND Datum>=:V AND Datum<:Bis ORDER BY Datum"),
                                {{"B", f.buchId}, {"V", QStringLiteral("2020-01-01")}, {"Bis", QStringLiteral("2021-01-01")}});
            // The byte count gives the reads an effect on the output: when nothing was read, the
            // line below says so.
            qsizetype bytes = 0;
            while (rows.Next())
                for (int c = 0; c < rows.ColumnCount(); ++c)
                    bytes += rows.Bytes(c).size();
            if (bytes == 0)
                std::printf("no rows read\n");
        }));
    std::printf("  the same rows stepped through: %7.2f ms\n", median(query));
    query.clear();
    for (int r = 0; r < runs; ++r)
        query.push_back(ms([&] {
            TGewinnSummen summen;
            LadeGewinnSummen(f.buchId, 2020, 0, summen);
        }));
    std::printf("year summary sums alone:         %7.2f ms\n", median(query));
    std::vector<double> ids;
    for (int r = 0; r < runs; ++r)
        ids.push_back(ms([&] { GetNewID(QStringLiteral("BU"), QStringLiteral("tab_buchungen"), QStringLiteral("Buchung_ID")); }));
    std::printf("GetNewID alone (1,000,000 keys): %7.2f ms\n", median(ids));
    std::vector<double> nums;
    for (int r = 0; r < runs; ++r)
        nums.push_back(ms([&] { GetNewBuchungsNummer(App().CurrentBuchID, QStringLiteral("2020")); }));
    std::printf("GetNewBuchungsNummer (full year):%7.2f ms\n", median(nums));

    // Save of a new booking into the current year (the data end with 2024).
    page->WaehleJahr(QString::number(QDate::currentDate().year()));
    std::vector<double> save, del;
    for (int r = 0; r < runs; ++r) {
        // The fields are filled before the clock starts, so each sample holds only the save
        // itself. The text differs in every run.
        page->EditDatum()->setText(QStringLiteral("05.03."));
        page->BuchungstextBox()->setEditText(QStringLiteral("Bench %1").arg(r));
        page->EditBetrag()->setText(QStringLiteral("119,00"));
        page->SteuerBox()->setEditText(QStringLiteral("19,00"));
        save.push_back(ms([&] { page->OnKeyClicked(fkSave); }));
    }
    for (int r = 0; r < runs; ++r) {
        // Each run selects the first row of the current list and deletes it, as many deletes as
        // saves above. The presenter answers any confirmation.
        const QModelIndex idx = page->Model()->index(0, 1);
        page->Grid()->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect
                                                                 | QItemSelectionModel::Rows);
        del.push_back(ms([&] { page->OnKeyClicked(fkDelete); }));
    }
    std::printf("save new booking:                %7.2f ms\n", median(save));
    std::printf("delete booking:                  %7.2f ms\n", median(del));

    // The memory figure is taken with the full year 2020 in the list.
    page->WaehleJahr(QStringLiteral("2020"));
    std::printf("resident memory:                 %7.1f MB\n", double(residentKb()) / 1024.0);
    // The page is destroyed while the presenter is still registered. The registration is then
    // cleared before the presenter goes out of scope.
    page.reset();
    SetMessagePresenter(nullptr);
    return 0;
}
