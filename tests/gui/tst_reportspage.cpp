// The reports page and the report preview: the period box (defaults, the
// first invalid entry only, Escape), company lines from the own company,
// a new report replacing the shown one, charts opened directly; the preview
// with its fit and zoom modes and keys, thumbnails, the printer line and
// dialog, and saving as PDF with the naming and overwrite rules. No printer
// is installed here: reports are still built, viewed and saved.

#include "Keys.h"
#include "RecordingPresenter.h"
#include "TestMain.h"

#include "core/PrinterMessage.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "gui/controls/QVTDatePickerEdit.h"
#include "gui/controls/VGradPanel.h"
#include "gui/pages/charts/Frame_Charts.h"
#include "gui/pages/reports/DLG_Print.h"
#include "gui/pages/reports/Frame_Drucken.h"
#include "gui/pages/reports/Frame_Reports.h"
#include "gui/pages/reports/PrinterChoice.h"
#include "gui/pages/reports/ReportPreview.h"
#include "render/reports/ReportBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace zb;

namespace {
// The one book id that every helper stores rows under and that every page in these tests is opened
// for, so the inserted rows and the pages meet.
const QString B = QStringLiteral("RB00000001");

// Unternehmen_ID decides which company row feeds the company lines of the reports page;
// companyLines relies on that.
void insertBuch(const QString& unternehmen)
{
    Store().Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID, Unternehmen_ID, Finanzamt_ID, Bezeichnung, "
                                "Startjahr, Beschreibung) VALUES (:Id, :U, '', 'Laden', '2024', '')"),
                 {{"Id", B}, {"U", unternehmen}});
}

void insertFirma(const QString& id, const QString& name, const QString& bereich, const QString& inhaber)
{
    // Typ is fixed to 1 for every company row these tests insert; only name, Bereich and Inhaber
    // vary.
    Store().Exec(QStringLiteral("INSERT INTO tab_firmen (Firma_ID, Typ, Name, Bereich, Inhaber) "
                                "VALUES (:Id, 1, :Name, :Bereich, :Inhaber)"),
                 {{"Id", id}, {"Name", name}, {"Bereich", bereich}, {"Inhaber", inhaber}});
}

// Bookings enough for a detailed statement of several pages.
void insertBuchungen(int count)
{
    // The recursive CTE yields i = 0 … Count-1, one booking each. Dates spread over 2025 by
    // integer division: with Count 600, i = 599 gives 599*365/600 = 364 days, so '+364 days' from
    // 2025-01-01 is 2025-12-31. Amounts run '1.00', '2.01' … (i = 5 gives '6.05'), categories
    // cycle K0 to K3, and Buchungsart alternates 1 and 2.
    Store().Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < :Count) "
                                "INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, Kategorie, "
                                "Beleg, Betrag, Steuer, Buchungsart, Storno) SELECT printf('BU%08d', i), :Buch, "
                                "printf('2025%04d', i), date('2025-01-01', '+' || (i * 365 / :Count) || ' days'), "
                                "'Posten ' || i, 'K' || (i % 4), 'R-' || i, printf('%d.%02d', 1 + i, i % 100), '19', "
                                "1 + i % 2, 0 FROM n"),
                 {{"Count", count}, {"Buch", B}});
}

QList<bool> pressed(const TFrame_Reports* r)
{
    // The order (width, height, whole, 100 %) is the order of the buttons column in
    // zoomModes_data, so the two lists compare directly.
    return {r->tb_PageWidth->isChecked(), r->tb_PageHeight->isChecked(), r->tb_PageWhole->isChecked(),
            r->tb_ZoomOrg->isChecked()};
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An unreadable or missing file yields an empty array, so a startsWith("%PDF") check simply
    // fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Each test gets its own settings and database file in m_dir, named after the test function, so
// rows from one test never reach another.
class TestReportsPage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    std::unique_ptr<TFrame_Drucken> drucken()
    {
        auto p = std::make_unique<TFrame_Drucken>(nullptr, B);
        // The page is shown because the tests check isVisible, which stays false for widgets of a
        // window that was never shown.
        p->resize(900, 600);
        p->show();
        return p;
    }

    std::unique_ptr<TFrame_Reports> report(TReportMode mode = rmSimple)
    {
        // Opens the preview straight for the whole of 2025 in the given mode, without going
        // through the period box.
        TReportRequest request;
        request.mode = mode;
        request.von = QDate(2025, 1, 1);
        request.bis = QDate(2025, 12, 31);
        auto r = std::make_unique<TFrame_Reports>(nullptr, request, B);
        r->resize(900, 600);
        r->show();
        return r;
    }

    // Fills the period box and presses "Erstellen ".
    static void create(TFrame_Drucken* p, QCommandLinkButton* link, const QString& vom, const QString& bis)
    {
        // The link is clicked first: it opens the period box and picks the report kind before the
        // dates are typed and OK is pressed.
        link->click();
        p->DatePickerEdit_Vom->SetText(vom);
        p->DatePickerEdit_Bis->SetText(bis);
        p->Button_OK->click();
    }

private slots:
    void init()
    {
        ResetProgramGlobals();
        // A fixed today makes the default period of the page predictable; defaultPeriod overrides
        // it per row.
        zb::Clock::SetFixedDate(QDate(2026, 6, 15));
        App().settingsFile = m_dir.filePath(QStringLiteral("%1.ini").arg(QTest::currentTestFunction()));
        const QString db = m_dir.filePath(QStringLiteral("%1.dbs").arg(QTest::currentTestFunction()));
        // Removing a leftover file from an earlier run makes every test start on an empty
        // database.
        QFile::remove(db);
        Store().Open(db);
        QVERIFY(CreateTables());
        // No printer names at all, so every test here runs as on a machine without printers unless
        // it sets its own list.
        SetPrinterNamesSource([] { return QStringList(); });
    }
    void cleanup()
    {
        // Undoes the printer list set here or by a test, and closes the store so the next init can
        // open its own file.
        SetPrinterNamesSource(nullptr);
        Store().Close();
    }

    // ------------------------------------------------ the reports page

    void defaultPeriod_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("vom");
        QTest::addColumn<QString>("bis");
        // The default is twelve whole months ending with the month before today: 20.01.2026 gives
        // 01.01.2025 to 31.12.2025, 31.03.2024 gives 01.03.2023 to 29.02.2024 (leap day),
        // 01.12.2026 gives 01.12.2025 to 30.11.2026.
        QTest::newRow("January: the whole previous year") << QDate(2026, 1, 20) << "01.01.2025" << "31.12.2025";
        QTest::newRow("March of a leap year") << QDate(2024, 3, 31) << "01.03.2023" << "29.02.2024";
        QTest::newRow("December") << QDate(2026, 12, 1) << "01.12.2025" << "30.11.2026";
    }

    void defaultPeriod()
    {
        QFETCH(QDate, today);
        QFETCH(QString, vom);
        QFETCH(QString, bis);
        // Set before the page is built, since the fields are read right after construction.
        zb::Clock::SetFixedDate(today);
        RecordingPresenter messages;
        auto p = drucken();
        QCOMPARE(p->DatePickerEdit_Vom->Text(), vom);
        QCOMPARE(p->DatePickerEdit_Bis->Text(), bis);
        // A new page shows the command box, not the period box.
        QVERIFY(p->GroupBox_Drucken->isVisible());
        QVERIFY(!p->GroupBox_Zeitraum->isVisible());
        QCOMPARE(p->VGradPanel_Status_Info->Caption(), QStringLiteral("Protokolle und Auswertungen..."));
    }

    void validation_data()
    {
        QTest::addColumn<QString>("vom");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("message");
        // A period of a single day is rejected like an end before the start: the start must lie
        // strictly before the end.
        QTest::newRow("one day") << "01.03.2025" << "01.03.2025" << "Das Anfangsdatum muss vor dem Enddatum liegen!";
        QTest::newRow("end before start") << "02.03.2025" << "01.03.2025"
                                          << "Das Anfangsdatum muss vor dem Enddatum liegen!";
        // Both dates invalid still yields a single line: only the start date is reported.
        QTest::newRow("both invalid: only the first") << "31.02.2025" << "  .  .    " << "Das Anfangsdatum ist ungültig!";
        QTest::newRow("end invalid") << "01.01.2025" << "32.12.2025" << "Das Enddatum ist ungültig!";
    }

    void validation()
    {
        QFETCH(QString, vom);
        QFETCH(QString, bis);
        QFETCH(QString, message);
        RecordingPresenter messages;
        auto p = drucken();
        // The expected text is the fixed heading, two CRLF pairs and the one problem found; it is
        // queued before the button is pressed.
        messages.Expect(QStringLiteral("Bitte korrigieren Sie:\r\n\r\n") + message);
        create(p.get(), p->VCommLink_Report_Simple, vom, bis);
        QVERIFY(messages.VerifyDone());
        // Exactly one box, of error type, with OK as its only button.
        QCOMPARE(messages.Messages().size(), 1);
        QCOMPARE(messages.Last().type, TMsgDlgType::mtError);
        QCOMPARE(messages.Last().buttons, int(mbOK));
        // The box stays open with what was typed; no report.
        QVERIFY(p->GroupBox_Zeitraum->isVisible());
        QCOMPARE(p->DatePickerEdit_Vom->Text(), vom);
        QVERIFY(!p->ActiveFrame());
    }

    void periodBox_data()
    {
        // The index picks one of the three links in the list built below.
        QTest::addColumn<int>("link");   // 0 simple, 1 detail, 2 by category
        QTest::addColumn<QString>("title");
        // In these rows the sort option is enabled only for the detailed statement.
        QTest::addColumn<bool>("sortieren");
        QTest::newRow("simple") << 0 << QString::fromUtf8("Einnahme-/Überschuss-Rechnung vereinfacht") << false;
        QTest::newRow("detail") << 1 << QString::fromUtf8("Einnahme-/Überschuss-Rechnung ausführlich") << true;
        QTest::newRow("by category") << 2 << QString::fromUtf8("Einnahme-/Überschuss-Rechnung nach Kategorien") << false;
    }

    void periodBox()
    {
        QFETCH(int, link);
        QFETCH(QString, title);
        QFETCH(bool, sortieren);
        RecordingPresenter messages;
        auto p = drucken();
        QList<QCommandLinkButton*> {p->VCommLink_Report_Simple, p->VCommLink_Report_Detail,
                                    p->VCommLink_Report_Kategorie}.at(link)->click();
        QVERIFY(p->GroupBox_Zeitraum->isVisible());
        QVERIFY(!p->GroupBox_Drucken->isVisible());
        QCOMPARE(p->VGradPanel_Zeitraum->Caption(), title);
        // Entries survive Escape: the text typed before it is still there afterwards.
        QCOMPARE(p->CheckBox_Sortieren->isEnabled(), sortieren);
        // Escape returns to the commands, the entries stay.
        p->DatePickerEdit_Vom->SetText("05.05.2025");
        p->OnKeyClicked(fkEscape);
        QVERIFY(p->GroupBox_Drucken->isVisible());
        QVERIFY(!p->GroupBox_Zeitraum->isVisible());
        QCOMPARE(p->DatePickerEdit_Vom->Text(), QStringLiteral("05.05.2025"));
    }

    void companyLines()
    {
        // The book belongs to FA00000002, and a second company is inserted so that the lines must
        // come from the book's own company, not just from any row.
        insertBuch("FA00000002");
        insertFirma("FA00000001", "Andere GmbH", "", "");
        insertFirma("FA00000002", QString::fromUtf8("Müller \"&\" Söhne"), "   ", "Eva Müller");
        RecordingPresenter messages;
        auto p = drucken();
        // A name with quotes and an ampersand is taken verbatim, the Bereich of blanks yields no
        // line, and the owner line gets the "Inhaber: " prefix.
        QCOMPARE(p->Memo_Report_Firma->toPlainText(),
                 QString::fromUtf8("Müller \"&\" Söhne\nInhaber: Eva Müller"));
        // The report gets the lines as they stand after editing.
        p->Memo_Report_Firma->setPlainText("Zeile 1\n  \nZeile 3");
        create(p.get(), p->VCommLink_Report_Simple, "01.01.2025", "31.12.2025");
        auto* shown = qobject_cast<TFrame_Reports*>(p->ActiveFrame());
        QVERIFY(shown);
        // The memo is split at line breaks as it stands; a line of blanks is kept, not dropped.
        QCOMPARE(shown->Request().firma, QStringList({"Zeile 1", "  ", "Zeile 3"}));
        QCOMPARE(shown->Request().von, QDate(2025, 1, 1));
        QCOMPARE(shown->Request().bis, QDate(2025, 12, 31));
    }

    void newReportReplacesShown()
    {
        insertBuch("");
        RecordingPresenter messages;
        auto p = drucken();
        create(p.get(), p->VCommLink_Report_Simple, "01.01.2025", "31.12.2025");
        // A QPointer turns null once the report is deleted, which is how the replacement is
        // detected.
        QPointer<TFrame> first = p->ActiveFrame();
        QVERIFY(qobject_cast<TFrame_Reports*>(first.data()));
        QVERIFY(first->isVisible());
        QVERIFY(!p->VGradPanel_Status_Info->isVisible());
        // The report fills the whole frame panel.
        QCOMPARE(first->geometry(), p->Panel_Frame->rect());
        // Under the report lies the command box again.
        QVERIFY(p->GroupBox_Drucken->isVisibleTo(p.get()));

        p->CheckBox_Steuer->setChecked(true);
        create(p.get(), p->VCommLink_Report_Kategorie, "01.02.2025", "28.02.2025");
        // Checked without waiting: creating the second report has already deleted the first one.
        QVERIFY(first.isNull());
        auto* second = qobject_cast<TFrame_Reports*>(p->ActiveFrame());
        QVERIFY(second);
        QCOMPARE(second->Request().mode, rmKategorie);
        // The request carries both the chosen kind and the tax checkbox.
        QVERIFY(second->Request().steuer);

        // Escape reaches the report through the page and closes it.
        QPointer<TFrame> shown = second;
        p->OnKeyClicked(fkEscape);
        QVERIFY(!p->ActiveFrame());
        // Here deletion may come later from the event loop, hence QTRY, while ActiveFrame is
        // cleared at once.
        QTRY_VERIFY(shown.isNull());
        QVERIFY(p->VGradPanel_Status_Info->isVisible());
        QVERIFY(p->GroupBox_Drucken->isVisible());
    }

    void charts_data()
    {
        // Stored as an int in the data table and compared with rmChart1 to pick the link and the
        // expected chart mode.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("listFocus");
        QTest::newRow("monthly") << int(rmChart1) << true;
        QTest::newRow("comparison") << int(rmChart2) << false;
    }

    void charts()
    {
        QFETCH(int, mode);
        QFETCH(bool, listFocus);
        insertBuch("");
        RecordingPresenter messages;
        auto p = drucken();
        (mode == rmChart1 ? p->VCommLink_Report_Chart1 : p->VCommLink_Report_Chart2)->click();
        auto* chart = qobject_cast<TFrame_Charts*>(p->ActiveFrame());
        QVERIFY(chart);
        // The chart frame reports its own TChartMode, matched here to the report mode the link
        // stands for.
        QCOMPARE(chart->ReportMode(), mode == rmChart1 ? TChartMode::rmChart1 : TChartMode::rmChart2);
        // The window's focus child (the offscreen window need not be active).
        QCOMPARE(p->focusWidget() == chart->ListBox_Jahr, listFocus);
        QVERIFY(!p->VGradPanel_Status_Info->isVisible());
        QPointer<TFrame> shown = chart;
        // Closing through the chart's own button also clears the page's active frame.
        chart->TB_Close->click();
        QTRY_VERIFY(shown.isNull());
        QVERIFY(!p->ActiveFrame());
    }

    // ------------------------------------------------ the preview

    void noPrinter()
    {
        insertBuch("");
        RecordingPresenter messages;
        auto r = report();
        QVERIFY(r->Document().pages.size() >= 1);
        // 21000 × 29700 are A4's 210 × 297 mm in hundredths of a millimetre.
        QCOMPARE(r->Document().pages.front().size, QSize(21000, 29700));   // A4 without a printer
        QCOMPARE(r->VGradPanel_Reports->Caption(), QString::fromUtf8("Einnahme-/Überschuss-Rechnung (EÜR) vereinfacht"));
        // Without a printer only printing is disabled; saving and closing stay available.
        QVERIFY(!r->tb_Print->isEnabled());
        QVERIFY(r->tb_Save->isEnabled());
        QVERIFY(r->tb_Close->isEnabled());
        QCOMPARE(r->VGradPanel_Status_Printer->Caption(), QStringLiteral("Drucker: [Unbekannt]"));
        QCOMPARE(r->VGradPanel_Status_Info->Caption(), QString());
        // Ctrl+D does nothing while printing is not possible (no box comes).
        r->OnKeyClicked(fkPrint);
        QVERIFY(messages.Messages().isEmpty());
        // Thumbnails come later than the document, so the count is polled until there is one per
        // page.
        QTRY_COMPARE(r->ThumbnailCount(), int(r->Document().pages.size()));
    }

    // A long statement: the page opens on its first page while the rest is
    // still being drawn; the page count and the thumbnails grow as pages
    // come, keys work meanwhile, and in the end the document is the one
    // built at once, with the status line cleared.
    void longStatementComesPageByPage()
    {
        insertBuch("");
        // 600 bookings make the detailed statement long enough for more than five pages, as
        // checked below.
        insertBuchungen(600);
        RecordingPresenter messages;
        auto r = report(rmDetail);
        // The spies are attached right after construction, while the build is still running;
        // PagesReady carries the number of ready pages as its first argument.
        QSignalSpy ready(r.get(), &TFrame_Reports::PagesReady);
        QSignalSpy finished(r.get(), &TFrame_Reports::BuildFinished);
        QVERIFY(r->Building());
        // The constructor returns with only the first page ready and shown.
        QCOMPARE(r->ReadyPages(), 1);
        QCOMPARE(r->PrintPreview->PageCount(), 1);
        QCOMPARE(r->PrintPreview->CurrentPage(), 0);
        QVERIFY(r->Document().pages.size() >= 2);   // the second one is being drawn
        QCOMPARE(r->VGradPanel_Status_Info->Caption(), QStringLiteral("Seite"));
        QVERIFY(r->tb_Save->isEnabled());
        QVERIFY(r->tb_Close->isEnabled());
        // Page 1 is painted: the paper in the middle of the desk is not
        // all white.
        const QImage shot = r->PrintPreview->viewport()->grab().toImage();
        const QPoint centre(shot.width() / 2, shot.height() / 2);
        // The corner of the viewport shows the grey desk, not paper.
        QCOMPARE(shot.pixelColor(2, 2), QColor(0x80, 0x80, 0x80));
        bool ink = false;
        // Searches a band 200 pixels wide around the middle, top to bottom, for any pixel darker
        // than grey 0x70, i.e. printed ink.
        for (int y = 0; y < shot.height() && !ink; ++y)
            for (int x = centre.x() - 100; x < centre.x() + 100 && !ink; ++x)
                ink = qGray(shot.pixel(x, y)) < 0x70;
        QVERIFY(ink);
        // Page down goes no further than the pages there are.
        Keys::Send(r->PrintPreview, Qt::Key_PageDown);
        // With only some pages ready, Page Down must stay within the pages counted so far.
        QVERIFY(r->PrintPreview->CurrentPage() <= r->PrintPreview->PageCount() - 1);

        // The build may already have finished before the wait starts, so a count of 1 counts as
        // done; otherwise it waits up to 60 s.
        QVERIFY(finished.count() == 1 || finished.wait(60000));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!r->Building());
        const int total = int(r->Document().pages.size());
        QVERIFY(total > 5);
        QCOMPARE(r->ReadyPages(), total);
        QCOMPARE(r->PrintPreview->PageCount(), total);
        QVERIFY(ready.count() >= 1);
        // The ready counts must never decrease, starting from at least 1, and the last one must
        // equal the final page total.
        int last = 1;
        for (const QList<QVariant>& args : ready) {
            QVERIFY(args.at(0).toInt() >= last);
            last = args.at(0).toInt();
        }
        QCOMPARE(last, total);
        QCOMPARE(r->VGradPanel_Status_Info->Caption(), QString());
        QTRY_COMPARE(r->ThumbnailCount(), total);
        // Ctrl+End reaches the last page now.
        Keys::Send(r->PrintPreview, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(r->PrintPreview->CurrentPage(), total - 1);

        TReportRequest request = r->Request();
        // A statement built in one go from the same request is the reference: same page count and
        // same number of drawing operations on every page.
        const TReportDocument whole = BuildReport(BaueReportModell(Store(), B, request), request);
        QCOMPARE(r->Document().pages.size(), whole.pages.size());
        for (size_t p = 0; p < whole.pages.size(); ++p)
            QCOMPARE(r->Document().pages[p].ops.size(), whole.pages[p].ops.size());
        QVERIFY(messages.Messages().isEmpty());
    }

    // The statement's figures are read from the store before the first page
    // is drawn: the store going away while pages are still coming cuts
    // nothing short, the statement ends complete without a message and the
    // page stays usable.
    void storeGoneDuringBuild()
    {
        insertBuch("");
        insertBuchungen(600);
        RecordingPresenter messages;
        auto r = report(rmDetail);
        QVERIFY(r->Building());
        QSignalSpy finished(r.get(), &TFrame_Reports::BuildFinished);
        TReportRequest request = r->Request();
        // The reference is built while the store is still open.
        const TReportDocument whole = BuildReport(BaueReportModell(Store(), B, request), request);
        // Closing the store mid-build must not shorten the statement, because its figures were
        // read before page one.
        Store().Close();
        QVERIFY(finished.count() == 1 || finished.wait(60000));
        QVERIFY(messages.Messages().isEmpty());
        QVERIFY(!r->Building());
        QVERIFY(r->ReadyPages() > 1);
        QCOMPARE(r->ReadyPages(), int(r->Document().pages.size()));
        QCOMPARE(r->Document().pages.size(), whole.pages.size());
        QCOMPARE(r->PrintPreview->PageCount(), r->ReadyPages());
        QCOMPARE(r->VGradPanel_Status_Info->Caption(), QString());
        QVERIFY(r->tb_Close->isEnabled());
        QTRY_COMPARE(r->ThumbnailCount(), r->ReadyPages());
    }

    // Saving while pages are still coming writes the whole statement.
    void saveDuringBuild()
    {
        insertBuch("");
        insertBuchungen(600);
        RecordingPresenter messages;
        auto r = report(rmDetail);
        QVERIFY(r->Building());
        const QString file = m_dir.filePath(QStringLiteral("early.pdf"));
        // The save dialog will answer with this path.
        messages.ExpectFile(file);
        r->tb_Save->click();
        QVERIFY(messages.VerifyDone());
        // The click returns only after the build has finished, so the saved file holds every page.
        QVERIFY(!r->Building());
        QCOMPARE(r->ReadyPages(), int(r->Document().pages.size()));
        QVERIFY(readAll(file).startsWith("%PDF"));
        QProcess info;
        // pdfinfo is run on the written file to count the pages it really contains.
        info.start("pdfinfo", {file});
        QVERIFY(info.waitForFinished(30000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        static const QRegularExpression pagesRe(QStringLiteral("Pages:\\s+(\\d+)"));
        const QRegularExpressionMatch m = pagesRe.match(out);
        // On failure the tool's whole output is printed.
        QVERIFY2(m.hasMatch(), qPrintable(out));
        QCOMPARE(m.captured(1).toInt(), int(r->Document().pages.size()));
    }

    void zoomModes_data()
    {
        QTest::addColumn<QList<int>>("modes");
        QTest::addColumn<QList<bool>>("buttons");   // width, height, whole, 100 %
        QTest::addColumn<int>("zoom");              // -1: a fitted zoom, not checked
        // Mode numbers are 1-based positions in the tool list of zoomModes: 1 width, 2 height, 3
        // whole, 4 100 %, 5 tb_ZoomIn, 6 tb_ZoomOut. With no click the preview starts on the whole
        // page.
        QTest::newRow("start: whole page") << QList<int> {} << QList<bool> {false, false, true, false} << -1;
        QTest::newRow("width") << QList<int> {1} << QList<bool> {true, false, false, false} << -1;
        QTest::newRow("height") << QList<int> {2} << QList<bool> {false, true, false, false} << -1;
        QTest::newRow("100 %") << QList<int> {4} << QList<bool> {false, false, false, true} << 100;
        // Steps are 10 points: tb_ZoomIn after 100 % gives 90, two tb_ZoomOut give 110 then 120,
        // and any zoom off 100 % leaves all four buttons up.
        QTest::newRow("smaller") << QList<int> {4, 5} << QList<bool> {false, false, false, false} << 90;
        QTest::newRow("larger twice") << QList<int> {4, 6, 6} << QList<bool> {false, false, false, false} << 120;
        // Pressing 100 % again after a step checks its button once more.
        QTest::newRow("back to 100 %") << QList<int> {4, 6, 4} << QList<bool> {false, false, false, true} << 100;
    }

    void zoomModes()
    {
        QFETCH(QList<int>, modes);
        QFETCH(QList<bool>, buttons);
        QFETCH(int, zoom);
        insertBuch("");
        RecordingPresenter messages;
        auto r = report();
        QList<QToolButton*> tools {r->tb_PageWidth, r->tb_PageHeight, r->tb_PageWhole,
                                   r->tb_ZoomOrg,   r->tb_ZoomIn,     r->tb_ZoomOut};
        for (int mode : modes)
            tools.at(mode - 1)->click();
        QCOMPARE(pressed(r.get()), buttons);
        // Fitted zooms depend on the window size, so only the fixed values are compared.
        if (zoom >= 0)
            QCOMPARE(r->PrintPreview->Zoom(), zoom);
    }

    void fitModes()
    {
        insertBuch("");
        RecordingPresenter messages;
        auto r = report();
        const QSize view = r->PrintPreview->viewport()->size();
        r->ZoomMode(1);
        const QSize width = r->PrintPreview->PagePixelSize();
        // Fit to width fills more than 80 % of the viewport width without exceeding it.
        QVERIFY(width.width() <= view.width() && width.width() > view.width() * 8 / 10);
        r->ZoomMode(3);
        const QSize whole = r->PrintPreview->PagePixelSize();
        // The whole page must fit the viewport in both directions.
        QVERIFY(whole.width() <= view.width() && whole.height() <= view.height());
        // Zoom limits.
        r->PrintPreview->SetZoom(15);
        // Two steps down from 15 end at the lower limit; the zoom goes no lower.
        r->ZoomMode(5);
        r->ZoomMode(5);
        QCOMPARE(r->PrintPreview->Zoom(), TReportPreview::kZoomMin);
        r->PrintPreview->SetZoom(995);
        // One step up from 995 is capped at the upper limit.
        r->ZoomMode(6);
        QCOMPARE(r->PrintPreview->Zoom(), TReportPreview::kZoomMax);
    }

    void keys()
    {
        insertBuch("");
        RecordingPresenter messages;
        auto r = report();
        // The view key switches to 100 % and checks the 100 % button, as clicking it does.
        r->OnKeyClicked(fkView);
        QCOMPARE(r->PrintPreview->Zoom(), 100);
        QVERIFY(r->tb_ZoomOrg->isChecked());
        // Ctrl+S opens the save dialog; cancelled, nothing happens.
        messages.ExpectFile(QString());
        r->OnKeyClicked(fkSave);
        QVERIFY(messages.VerifyDone());
        QCOMPARE(messages.FileRequests().size(), 1);
        const FileDialogRequest& save = messages.FileRequests().first();
        QCOMPARE(save.title, QStringLiteral("Speichern unter..."));
        // The filter is written as "description|pattern", and the suggested name is "Report".
        QCOMPARE(save.filter, QStringLiteral("PDF - Portable Document Format|*.pdf"));
        QCOMPARE(save.defaultName, QStringLiteral("Report"));
        // Keys the page has no command for change nothing.
        r->OnKeyClicked(fkDelete);
        r->OnKeyClicked(fkNew);
        // The spy starts after the two ignored keys, so only the Escapes below are counted.
        QSignalSpy closed(r.get(), &TFrame::OnCloseFrame);
        Keys::Send(r->PrintPreview, Qt::Key_Escape);
        r->OnKeyClicked(fkEscape);
        // Of the Escape sent to the preview and the one dispatched through the page's key handler,
        // only one close request is signalled.
        QCOMPARE(closed.count(), 1);
    }

    void pdfName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("file");
        // ".pdf" is added unless the name already ends in .pdf, in any letter case; another
        // extension stays and gets ".pdf" added, so "Jahr.txt" becomes "Jahr.txt.pdf".
        QTest::newRow("no extension") << "Report" << "Report.pdf";
        QTest::newRow("upper case kept") << "Jahr.PDF" << "Jahr.PDF";
        QTest::newRow("mixed case kept") << "Jahr.Pdf" << "Jahr.Pdf";
        QTest::newRow("other extension") << "Jahr.txt" << "Jahr.txt.pdf";
        QTest::newRow("dot in the name") << "EÜR 2025.v2" << "EÜR 2025.v2.pdf";
    }

    void pdfName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, file);
        insertBuch("");
        RecordingPresenter messages;
        auto r = report();
        // A directory of its own for each row, so the listing below sees only this row's file.
        const QString dir = m_dir.filePath(QStringLiteral("pdf-%1").arg(QTest::currentDataTag()));
        QDir().mkpath(dir);
        messages.ExpectFile(dir + QLatin1Char('/') + chosen);
        r->tb_Save->click();
        QVERIFY(messages.VerifyDone());
        QVERIFY(readAll(dir + QLatin1Char('/') + file).startsWith("%PDF"));
        // Exactly one file: nothing else is written next to it, and no file under the name as
        // typed.
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList({file}));
    }

    void overwrite_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps the file") << false;
        QTest::newRow("Yes replaces it") << true;
    }

    void overwrite()
    {
        QFETCH(bool, yes);
        insertBuch("");
        RecordingPresenter messages;
        auto r = report();
        // Each row writes to a file of its own, prefilled with three bytes, so the outcome shows
        // which content won.
        const QString target = m_dir.filePath(QStringLiteral("alt-%1.pdf").arg(yes));
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("alt");
        }
        // Chosen without extension: asked for the final name.
        messages.ExpectFile(target.chopped(4));
        messages.Expect(QStringLiteral("Die Datei \"") + target + QStringLiteral("\" existiert bereits! Überschreiben?"),
                        yes ? TModalResult::mrYes : TModalResult::mrNo);
        r->OnKeyClicked(fkSave);
        QVERIFY(messages.VerifyDone());
        QCOMPARE(messages.Last().buttons, int(mbYes | mbNo));
        // The question offers Yes and No, with No as the default.
        QCOMPARE(messages.Last().defaultButton, int(mbNo));
        QCOMPARE(readAll(target).startsWith("%PDF"), yes);
        // Yes writes a PDF over the old file; No leaves its old content unchanged.
        QCOMPARE(readAll(target) == "alt", !yes);
    }

    // ------------------------------------------------ printers

    void printerChoice_data()
    {
        QTest::addColumn<int>("saved");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("preselected");
        // Index 1 names the second printer; an index past the list or -1 shows "[Unbekannt]" and
        // preselects the first entry.
        QTest::newRow("valid index") << 1 << "Drucker: Etiketten" << 1;
        QTest::newRow("index beyond the list") << 5 << "Drucker: [Unbekannt]" << 0;
        QTest::newRow("no choice") << -1 << "Drucker: [Unbekannt]" << 0;
    }

    void printerChoice()
    {
        QFETCH(int, saved);
        QFETCH(QString, line);
        QFETCH(int, preselected);
        SetPrinterNamesSource([] { return QStringList({QString::fromUtf8("Büro"), "Etiketten"}); });
        App().printerIndex = saved;
        // The status line comes from the saved index and the list set just above.
        QCOMPARE(PrinterStatusText(), line);
        RecordingPresenter messages;
        TDLG_Print dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Drucken"));
        QCOMPARE(dialog.ComboBox_Printer->count(), 2);
        QCOMPARE(dialog.ComboBox_Printer->currentIndex(), preselected);
        QVERIFY(dialog.Button_Setup->isEnabled());
        // 1 - preselected picks the other of the two printers: 0 becomes 1, 1 becomes 0.
        dialog.ComboBox_Printer->setCurrentIndex(1 - preselected);
        dialog.Button_Print->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Printing stores the index chosen in the box as the saved printer.
        QCOMPARE(App().printerIndex, 1 - preselected);
    }

    void printDialogWithoutPrinter()
    {
        App().printerIndex = 0;
        RecordingPresenter messages;
        // The no-printer message is queued before the dialog is built, since it comes as the
        // dialog opens.
        messages.Expect(NoPrinterMessageText());
        TDLG_Print dialog;
        QVERIFY(messages.VerifyDone());
        // The empty list from init leaves the box empty and printer setup disabled.
        QCOMPARE(dialog.ComboBox_Printer->count(), 0);
        QVERIFY(!dialog.Button_Setup->isEnabled());
        dialog.Button_Cancel->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Cancel leaves the saved printer index as it was.
        QCOMPARE(App().printerIndex, 0);
    }
};

ZB_GUI_TEST_MAIN(TestReportsPage)

#include "tst_reportspage.moc"
