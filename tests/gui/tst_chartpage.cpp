// The chart page: the year list and the year it starts with, the monthly
// chart and the comparison drawn from the store, the three view options
// (read from and written to the settings file), copying to the clipboard,
// printing without a printer, and closing with Escape.

#include "Keys.h"
#include "RecordingPresenter.h"
#include "TestMain.h"

#include "core/IniFile.h"
#include "core/PrinterMessage.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "gui/controls/VGradPanel.h"
#include "gui/pages/charts/ChartView.h"
#include "gui/pages/charts/Frame_Charts.h"
#include "gui/pages/reports/DLG_Print.h"
#include "gui/pages/reports/PrinterChoice.h"

#include <QAction>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace zb;

namespace {
// Book id that init inserts and that every booking and every page in this file uses.
const QString B = QStringLiteral("RB00000001");

// Inserts one row into tab_buecher with empty Unternehmen_ID, Finanzamt_ID and Beschreibung. The
// start year bounds what the page shows: comparison() shows 2024 to 2026 for start year 2024 and
// leaves out a 2023 booking.
void insertBuch(const QString& id, const QString& name, const QString& startjahr)
{
    Store().Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID, Unternehmen_ID, Finanzamt_ID, Bezeichnung, "
                                "Startjahr, Beschreibung) VALUES (:Id, '', '', :Name, :Start, '')"),
                 {{"Id", id}, {"Name", name}, {"Start", startjahr}});
}

// Inserts one booking for book B. In monthChart, art 1 rows end up in Series[0] and art 2 rows in
// Series[1]. The first call in the process gets id "BU00000001" and Nummer "1".
void insertBooking(const QString& datum, const QString& betrag, int art)
{
    // The counter is never reset, so ids keep rising across test functions. They stay unique
    // because each test function opens a database file of its own.
    static int n = 0;
    ++n;
    Store().Exec(QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Betrag, Buchungsart) "
                                "VALUES (:Id, :Buch, :Nr, :Datum, :Betrag, :Art)"),
                 {{"Id", QStringLiteral("BU%1").arg(n, 8, 10, QLatin1Char('0'))},
                  {"Buch", B},
                  {"Nr", QString::number(n)},
                  {"Datum", datum},
                  {"Betrag", betrag},
                  {"Art", art}});
}

// Gives the formatted value texts in point order, so one comparison checks both the order and the
// German number and euro formatting.
QStringList texts(const TChartSeries& series)
{
    QStringList out;
    for (const TChartPoint& p : series.Points)
        out << p.ValueText;
    return out;
}

// Gives the item texts from top to bottom, so order and content are compared together.
QStringList listYears(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Answers the next modal dialog with reject once it is open.
void rejectNextDialog()
{
    // A zero timer fires only once control is back in an event loop, which is the modal dialog's
    // own loop once it is open. If no modal widget is open, or it is not a QDialog, nothing
    // happens.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
    });
}
} // namespace

// Each test function gets its own settings file and database, made in init and closed in cleanup.
class TestChartPage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Builds the page without a parent, sized and shown, so visibility checks and the size of the
    // clipboard image mean something. When the unique_ptr is destroyed the page goes, and that is
    // when options() expects the view settings to be written.
    std::unique_ptr<TFrame_Charts> page(TChartMode mode)
    {
        auto p = std::make_unique<TFrame_Charts>(nullptr, mode, B);
        p->resize(800, 500);
        p->show();
        return p;
    }

private slots:
    // Both files are named after the current test function and removed first, so nothing from an
    // earlier run carries over. The fixed date makes 2026 the current year. The empty printer list
    // means no printer exists, which gives the "[Unbekannt]" printer caption and the no-printer
    // message.
    void init()
    {
        ResetProgramGlobals();
        zb::Clock::SetFixedDate(QDate(2026, 6, 15));
        App().settingsFile = m_dir.filePath(QStringLiteral("%1.ini").arg(QTest::currentTestFunction()));
        QFile::remove(App().settingsFile);
        const QString db = m_dir.filePath(QStringLiteral("%1.dbs").arg(QTest::currentTestFunction()));
        QFile::remove(db);
        Store().Open(db);
        QVERIFY(CreateTables());
        insertBuch(B, QStringLiteral("Laden"), QStringLiteral("2024"));
        SetPrinterNamesSource([] { return QStringList(); });
    }
    // The source is reset and the store closed, so the next init can remove and reopen its own
    // files.
    void cleanup()
    {
        SetPrinterNamesSource(nullptr);
        Store().Close();
    }

    // Bookings in 2024 and 2026 only, with January and February of 2026 carrying both arts.
    void monthChart()
    {
        insertBooking("2024-03-10", "100.00", 1);
        insertBooking("2026-01-31", "1234.56", 1);
        insertBooking("2026-01-05", "34.56", 2);
        insertBooking("2026-02-01", "50.00", 2);
        RecordingPresenter messages;
        auto p = page(TChartMode::rmChart1);
        QCOMPARE(p->VGradPanel_Charts->Caption(), QStringLiteral("Grafische Jahresauswertung"));
        QVERIFY(p->Panel_ListBox_Jahr->isVisible());
        // 2025 has no booking and does not appear, so the list holds only years with bookings. The
        // comparison axis, by contrast, runs through every year from 2024 to 2026.
        QCOMPARE(listYears(p->ListBox_Jahr), QStringList({"2024", "2026"}));
        // The latest year, which is also the year of the fixed date, is preselected.
        QCOMPARE(p->ListBox_Jahr->currentItem()->text(), QStringLiteral("2026"));
        QCOMPARE(p->VGradPanel_Status_Info->Caption(), QStringLiteral("Laden - Einnahmen und Ausgaben 2026"));
        QCOMPARE(p->VGradPanel_Status_Printer->Caption(), QStringLiteral("Drucker: [Unbekannt]"));
        const TChartModel& m = p->Chart1->Model();
        QCOMPARE(m.Title, QStringLiteral("Laden"));
        QCOMPARE(m.Subtitle, QStringLiteral("Einnahmen und Ausgaben 2026"));
        // One point per month, with January at index 0.
        QCOMPARE(m.Series[0].Points.size(), 12);
        QCOMPARE(texts(m.Series[0]).mid(0, 3), QStringList({"1.234,56 €", "0,00 €", "0,00 €"}));
        // Series[2] is income minus expense per month: January 1.234,56 − 34,56 = 1.200,00, and
        // February 0 − 50,00 = −50,00.
        QCOMPARE(texts(m.Series[1]).mid(0, 3), QStringList({"34,56 €", "50,00 €", "0,00 €"}));
        // February's loss shows as a negative profit.
        QCOMPARE(texts(m.Series[2]).mid(0, 3), QStringList({"1.200,00 €", "-50,00 €", "0,00 €"}));

        // Another year: drawn again from the store.
        QListWidgetItem* y2024 = p->ListBox_Jahr->item(0);
        // A real click on the centre of the 2024 item, so the page reacts as it does to the user
        // and reloads from the store.
        QTest::mouseClick(p->ListBox_Jahr->viewport(), Qt::LeftButton, {},
                          p->ListBox_Jahr->visualItemRect(y2024).center());
        QCOMPARE(p->ChartJahr(), QStringLiteral("2024"));
        QCOMPARE(p->Chart1->Model().Subtitle, QStringLiteral("Einnahmen und Ausgaben 2024"));
        // Index 2 is March, the month of the 2024 booking.
        QCOMPARE(p->Chart1->Model().Series[0].Points[2].ValueText, QStringLiteral("100,00 €"));
        QCOMPARE(p->VGradPanel_Status_Info->Caption(), QStringLiteral("Laden - Einnahmen und Ausgaben 2024"));
    }

    // With no bookings the year list is empty, the model has no series, and neither title nor
    // status caption names the book.
    void emptyBook()
    {
        RecordingPresenter messages;
        auto p = page(TChartMode::rmChart1);
        QCOMPARE(p->ListBox_Jahr->count(), 0);
        QCOMPARE(p->Chart1->Model().Title, QStringLiteral("Auswertung"));
        QVERIFY(p->Chart1->Model().Series.isEmpty());
        QCOMPARE(p->VGradPanel_Status_Info->Caption(), QStringLiteral("Grafische Auswertung"));
    }

    // In comparison mode the year list is hidden and there is one point per year. Years without
    // bookings still appear, with 0,00.
    void comparison()
    {
        insertBooking("2023-05-01", "999.00", 1);   // before the start year: not shown
        insertBooking("2025-05-01", "10.00", 1);
        RecordingPresenter messages;
        auto p = page(TChartMode::rmChart2);
        QCOMPARE(p->VGradPanel_Charts->Caption(), QStringLiteral("Grafischer Jahresvergleich"));
        QVERIFY(!p->Panel_ListBox_Jahr->isVisible());
        QCOMPARE(p->VGradPanel_Status_Info->Caption(), QStringLiteral("Laden - Jahresvergleich der Einnahmen und Ausgabe"));
        const TChartModel& m = p->Chart1->Model();
        QCOMPARE(m.Subtitle, QStringLiteral("Jahresvergleich der Einnahmen und Ausgaben"));
        QStringList labels;
        for (const TChartPoint& pt : m.Series[0].Points)
            labels << pt.Label;
        // The axis starts at the start year 2024, not at the 2023 booking, and ends at the fixed
        // year 2026.
        QCOMPARE(labels, QStringList({"2024", "2025", "2026"}));
        QCOMPARE(texts(m.Series[0]), QStringList({"0,00 €", "10,00 €", "0,00 €"}));
    }

    // Each row unchecks one of the three options. The action column picks, in order, PM_View3D,
    // PM_Marks or PM_Gewinn.
    void options_data()
    {
        QTest::addColumn<QString>("key");       // settings key of the option
        QTest::addColumn<int>("action");        // 0 3D, 1 value labels, 2 profit line
        QTest::newRow("3D") << "View3D" << 0;
        QTest::newRow("value labels") << "Marks" << 1;
        QTest::newRow("profit line") << "Profit" << 2;
    }

    // With a fresh settings file all three options start on. The inner block destroys the page
    // before the file is read, so the check sees what the page wrote when it went.
    void options()
    {
        QFETCH(QString, key);
        QFETCH(int, action);
        insertBooking("2026-01-31", "100.00", 1);
        RecordingPresenter messages;
        {
            auto p = page(TChartMode::rmChart1);
            QVERIFY(p->View3D() && p->ShowMarks() && p->ShowGewinn());
            QAction* item = QList<QAction*> {p->PM_View3D, p->PM_Marks, p->PM_Gewinn}.at(action);
            // The menu shows the current state when it opens.
            emit p->PopupMenu_Charts_Ansicht->aboutToShow();
            QVERIFY(item->isChecked());
            item->trigger();
            const TChartModel& m = p->Chart1->Model();
            QCOMPARE(m.View3D, action != 0);
            QCOMPARE(m.ShowMarks, action != 1);
            // The profit series stays in the model with no points, so Series[2] can still be
            // indexed.
            QCOMPARE(m.Series[2].Points.isEmpty(), action == 2);   // at once, without a new year choice
            QCOMPARE(m.Series[0].Points.size(), 12);
        }
        // Written when the page goes, read by the next one.
        const TIniFile ini(App().settingsFile);
        // The default true means a key that was never written fails this check.
        QCOMPARE(ini.ReadBool("CHART", key, true), false);
        // A new page reads the saved state, including the empty profit series.
        auto again = page(TChartMode::rmChart1);
        QCOMPARE(again->View3D(), action != 0);
        QCOMPARE(again->ShowMarks(), action != 1);
        QCOMPARE(again->ShowGewinn(), action != 2);
        QCOMPARE(again->Chart1->Model().Series[2].Points.isEmpty(), action == 2);
    }

    // The clipboard is cleared first, so an image found afterwards can only come from the copy.
    void copy()
    {
        insertBooking("2026-01-31", "100.00", 1);
        RecordingPresenter messages;
        auto p = page(TChartMode::rmChart2);
        QGuiApplication::clipboard()->clear();
        messages.Expect(QStringLiteral("Die Auswertung wurde in die Zwischenablage kopiert."));
        p->OnKeyClicked(fkCopy);
        QVERIFY(messages.VerifyDone());
        QCOMPARE(messages.Last().type, TMsgDlgType::mtInformation);
        const QImage image = QGuiApplication::clipboard()->image();
        QVERIFY(!image.isNull());
        // The image is compared in device pixels: with a device pixel ratio of 2.0, an 800-wide
        // chart gives 1600.
        QCOMPARE(image.size(), p->Chart1->size() * p->Chart1->devicePixelRatioF());
    }

    // No printer exists because of init. The printer index is set beforehand to show that a
    // cancelled print leaves it alone.
    void printWithoutPrinter()
    {
        RecordingPresenter messages;
        auto p = page(TChartMode::rmChart2);
        App().printerIndex = 3;
        messages.Expect(NoPrinterMessageText());
        // The dialog has to be armed before the call, because a modal dialog opened during the
        // call blocks until it is closed.
        rejectNextDialog();
        p->OnKeyClicked(fkPrint);
        QVERIFY(messages.VerifyDone());
        QCOMPARE(App().printerIndex, 3);   // cancelled: nothing changed
    }

    // The key press and the command arrive one after the other. The spy counting one shows that
    // the second close request does not emit again.
    void escapeCloses()
    {
        RecordingPresenter messages;
        auto p = page(TChartMode::rmChart1);
        QSignalSpy closed(p.get(), &TFrame::OnCloseFrame);
        Keys::Send(p.get(), Qt::Key_Escape);
        // The main window passes the same key on as a command: still one close.
        p->OnKeyClicked(fkEscape);
        QCOMPARE(closed.count(), 1);
    }
};

ZB_GUI_TEST_MAIN(TestChartPage)

#include "tst_chartpage.moc"
