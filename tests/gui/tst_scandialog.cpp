// The scanning dialog on the scanner library's simulated device: device
// search, a real scan into the preview, turning, sizing, the save names and
// formats, the overwrite question and the failure messages.

#include "RecordingPresenter.h"
#include "SaneTestConfig.h"
#include "TestMain.h"
#include "gui/dialogs/scan/DLG_Scan.h"
#include "gui/dialogs/scan/DLG_Scan_Optionen.h"
#include "gui/dialogs/scan/DLG_Select_Source.h"
#include "gui/dialogs/scan/ScanDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using namespace zb;

namespace {

// 10 x 5 mm at 254 dpi: a page of 100 x 50 pixels.
const QStringList kSmallPage{QStringLiteral("resolution 254.0"), QStringLiteral("br_x 10.0"),
                             QStringLiteral("br_y 5.0"), QStringLiteral("mode Color"),
                             QStringLiteral("test-picture \"Color pattern\"")};
// 1000 x 1000 pixels in small reads with a pause after each buffer: about a second.
const QStringList kSlowReads{QStringLiteral("br_x 100.0"),           QStringLiteral("br_y 100.0"),
                             QStringLiteral("read-limit true"),      QStringLiteral("read-limit-size 10000"),
                             QStringLiteral("read-delay true"),      QStringLiteral("read-delay-duration 50000")};
// The full text the dialog must show, as an information box, when the device search at opening
// finds no source; the chooser's own search uses only the first sentence.
const QString kNoSource = QStringLiteral("Es wurde kein SANE kompatibles Quellgerät gefunden! Bitte überprüfen "
                                         "Sie Ihren Scanner und rufen Sie diese Funktion erneut auf.");
// The filter every save request must carry: pipe-separated description and pattern pairs in the
// order JPG, BMP, PNG, PDF, which gives the filter numbers 1 to 4 used in the save and PDF tests
// below.
const QString kFilter = QStringLiteral("JPG - JPG Image|*.jpg|BMP - Windows Bitmap|*.bmp|PNG - Portable Network "
                                       "Graphics|*.png|PDF - Portable Document Format|*.pdf");

// Looks a widget up by object name through all descendants and returns nullptr if none matches;
// callers dereference the result directly, so these names must match the ones the dialog sets.
template <typename T>
T* Child(QObject* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

QPushButton* Button(QObject* dialog, const char* name)
{
    return Child<QPushButton>(dialog, name);
}

// Reads the dialog's status line, which names the chosen device or reports that none was found.
QString Status(TDLG_Scan& dialog)
{
    return Child<QLabel>(&dialog, "StatusInfo")->text();
}

// The visible options step of the dialog, or nullptr.
TDLG_Scan_Optionen* OptionsStep(TDLG_Scan& dialog)
{
    // findChildren can also return steps that are not shown, so only a visible one counts; this
    // lets Scan wait until the options step is actually on screen.
    for (auto* step : dialog.findChildren<TDLG_Scan_Optionen*>())
        if (step->isVisible())
            return step;
    return nullptr;
}

// Clears the edit and types through key events rather than setText, so any handling the edit does
// on typed input applies, as the "letters ignored" and "five digits at most" rows need; an empty
// text leaves the edit empty.
void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Runs an outside tool for up to 30 seconds and returns its standard output, or an empty string
// when it cannot start, times out or exits non-zero, so the checks on its output fail instead of
// hanging.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestScanDialog : public QObject {
    Q_OBJECT

private:
    // Sets up the simulated scanner: one device with given options, several devices, or none; a
    // change made after opening applies only to the next search or scan, as scanFailures and
    // chooseSource use.
    SaneTestConfig FConfig;
    // Start folder of every dialog and target of every save; cleanup empties it after each test,
    // so the file-list checks see only that test's files.
    QTemporaryDir FFolder;

    std::unique_ptr<TDLG_Scan> Open()
    {
        // The temporary folder is the dialog's start folder, which saveNames checks as the file
        // request's startFolder.
        auto dialog = std::make_unique<TDLG_Scan>(nullptr, FFolder.path());
        dialog->show();
        // The dialog searches for sources once it is shown; on a timeout this only warns and still
        // returns the dialog, and the test then fails on its own checks.
        if (!QTest::qWaitFor([&] { return dialog->SourcesListed(); }, 30000))
            qWarning("device search did not answer");
        return dialog;
    }

    // Starts a scan, takes the options step at the given resolution and,
    // when wait is set, waits for the scan to end.
    static bool Scan(TDLG_Scan& dialog, int dpi = 254, bool wait = true)
    {
        // Returns false when no options step appears within 30 seconds of the click.
        QTest::mouseClick(Button(&dialog, "Button_Scan"), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return OptionsStep(dialog) != nullptr; }, 30000))
            return false;
        TDLG_Scan_Optionen* step = OptionsStep(dialog);
        auto* resolution = Child<QComboBox>(step, "ComboBox_Aufloesung");
        // Resolutions are stored as item data; at 254 dpi, 10 mm is 10 / 25.4 × 254 = 100 pixels
        // and 5 mm is 50, which gives the 100 x 50 page.
        resolution->setCurrentIndex(resolution->findData(dpi));
        QTest::mouseClick(Button(step, "Button_Scan"), Qt::LeftButton);
        // With wait unset it returns true right after the click so the caller can watch the
        // running scan; otherwise it waits up to 60 seconds for ScanAction to clear, which also
        // happens on a failed scan, so callers still check the image.
        return !wait || QTest::qWaitFor([&] { return !dialog.ScanAction(); }, 60000);
    }

    // Picks a row in the source chooser and confirms it.
    static bool ChooseSource(TDLG_Scan& dialog, int row)
    {
        QTest::mouseClick(Button(&dialog, "Button_Select"), Qt::LeftButton);
        // The chooser is a child of the dialog; success is judged by the dialog's SelectIndex
        // matching the row after OK.
        auto* chooser = dialog.findChild<TDLG_Select_Source*>();
        if (!chooser || !QTest::qWaitFor([&] { return chooser->Listed(); }, 30000))
            return false;
        Child<QListWidget>(chooser, "ListBox_Source")->setCurrentRow(row);
        QTest::mouseClick(Button(chooser, "Button_OK"), Qt::LeftButton);
        return dialog.SelectIndex() == row;
    }

    // A dialog holding the scanned 100 x 50 page.
    std::unique_ptr<TDLG_Scan> OpenWithPage(int devices = 1)
    {
        // devices is the number of simulated sources; scanFailures asks for two so that row 1
        // exists.
        FConfig.UseTestDevice(kSmallPage, devices);
        auto dialog = Open();
        // Only warns on a failed scan; the tests that use this compare against the 100 x 50 page
        // themselves.
        if (!Scan(*dialog) || dialog->ScanBitmap().size() != QSize(100, 50))
            qWarning("no page scanned");
        return dialog;
    }

private slots:
    void initTestCase()
    {
        // A missing scanner setup or temporary folder stops the whole class before any dialog
        // opens.
        QVERIFY(FConfig.IsValid());
        QVERIFY(FFolder.isValid());
    }
    void init() { ResetProgramGlobals(); }
    void cleanup()
    {
        // Removes files only; entryList with QDir::Files skips folders.
        QDir folder(FFolder.path());
        for (const QString& f : folder.entryList(QDir::Files))
            folder.remove(f);
    }

    void noSource()
    {
        FConfig.UseNoDevice();
        RecordingPresenter messages;
        // Expected before Open because the box appears during the device search that Open waits
        // for.
        messages.Expect(kNoSource);
        auto dialog = Open();
        QVERIFY(messages.VerifyDone());
        QCOMPARE(messages.Last().type, TMsgDlgType::mtInformation);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Dokument scannen"));
        QCOMPARE(Status(*dialog), QStringLiteral("Kein Quellgerät gefunden"));
        QCOMPARE(dialog->SelectIndex(), -1);
        // Waits so that a button enabled later by a timer or queued event would show in the checks
        // below.
        QTest::qWait(400);
        QVERIFY(!Button(dialog.get(), "Button_Scan")->isEnabled());
        QVERIFY(!Button(dialog.get(), "Button_Save")->isEnabled());
        QVERIFY(!Button(dialog.get(), "Button_Rotate")->isEnabled());
        QVERIFY(!Child<QLineEdit>(dialog.get(), "Edit_Width")->isEnabled());
        // With no page the height edit shows "0", not an empty text.
        QCOMPARE(Child<QLineEdit>(dialog.get(), "Edit_Height")->text(), QStringLiteral("0"));
        QVERIFY(dialog->ScanBitmap().isNull());
    }

    void scanIntoPreview()
    {
        FConfig.UseTestDevice(kSmallPage);
        RecordingPresenter messages;
        auto dialog = Open();
        QCOMPARE(Status(*dialog), QStringLiteral("Quellgerät: Noname frontend-tester"));
        // The first device is chosen without the user picking one.
        QCOMPARE(dialog->SelectIndex(), 0);
        QVERIFY(Button(dialog.get(), "Button_Scan")->isEnabled());
        QVERIFY(!Button(dialog.get(), "Button_Save")->isEnabled());

        QVERIFY(Scan(*dialog));
        const QImage page = dialog->ScanBitmap();
        QCOMPARE(page.size(), QSize(100, 50));
        // A grey-only image would mean the colour pattern did not come through.
        QVERIFY(!page.allGray());
        QCOMPARE(Child<QLineEdit>(dialog.get(), "Edit_Width")->text(), QStringLiteral("100"));
        QCOMPARE(Child<QLineEdit>(dialog.get(), "Edit_Height")->text(), QStringLiteral("50"));
        for (const char* name : {"Button_Save", "Button_Rotate", "Button_Scan"})
            QVERIFY2(Button(dialog.get(), name)->isEnabled(), name);
        QVERIFY(Child<QLineEdit>(dialog.get(), "Edit_Width")->isEnabled());

        // The page is smaller than the preview: drawn at its own size, centred on white.
        const QImage preview = Child<QLabel>(dialog.get(), "Image_Vorschau")->pixmap().toImage();
        // The preview's centre minus half the page; a 400 x 300 preview gives an origin of (150,
        // 125).
        const QPoint origin(preview.width() / 2 - 50, preview.height() / 2 - 25);
        QCOMPARE(QColor(preview.pixel(0, 0)), QColor(Qt::white));
        // The pixel just above and left of the page is white, which bounds the drawn page from the
        // top left.
        QCOMPARE(QColor(preview.pixel(origin - QPoint(1, 1))), QColor(Qt::white));
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x)
                QCOMPARE(QColor(preview.pixel(origin + QPoint(x, y))), QColor(page.pixel(x, y)));

        // A second scan replaces the page.
        FConfig.UseTestDevice(kSmallPage + QStringList{QStringLiteral("test-picture \"Solid black\"")});
        QVERIFY(Scan(*dialog));
        QCOMPARE(dialog->ScanBitmap().pixel(50, 25), qRgb(0, 0, 0));
    }

    void staysResponsiveWhileScanning()
    {
        // kSlowReads sets br_x and br_y again at 100 mm, which gives 1000 x 1000 pixels at 254
        // dpi; the size check near the end shows that the later entries apply.
        FConfig.UseTestDevice(kSmallPage + kSlowReads);
        RecordingPresenter messages;
        auto dialog = Open();
        auto* scan = Button(dialog.get(), "Button_Scan");
        auto* progress = Child<QProgressBar>(dialog.get(), "ProgressBar_Scan");
        QVERIFY(Scan(*dialog, 254, false));
        // Progress arrives while the dialog's own loop runs.
        QTRY_VERIFY(progress->isVisible() && progress->value() > 0);
        QVERIFY(dialog->ScanAction());
        QVERIFY(!scan->isEnabled());
        // The scan takes about a second, so after 350 ms it is still running: the button stays
        // disabled and the bar is below 100.
        QTest::qWait(350);
        QVERIFY(!scan->isEnabled());
        QVERIFY(progress->value() < 100);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->ScanAction(), 60000);
        QCOMPARE(dialog->ScanBitmap().size(), QSize(1000, 1000));
        QVERIFY(scan->isEnabled());
        // The progress bar hides again once the scan has ended.
        QVERIFY(!progress->isVisible());
    }

    void closeWhileScanning()
    {
        FConfig.UseTestDevice(kSmallPage + kSlowReads);
        RecordingPresenter messages;
        auto dialog = Open();
        QVERIFY(Scan(*dialog, 254, false));
        // Waits until data is actually flowing, so the cancel below hits a running scan.
        QTRY_VERIFY(Child<QProgressBar>(dialog.get(), "ProgressBar_Scan")->value() > 0);
        QTest::mouseClick(Button(dialog.get(), "Button_Cancel"), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!dialog->isVisible());
        // Nothing was saved, so no change is reported to the caller.
        QVERIFY(!dialog->ScanFileSaveChange);
        // Going stops the scan; no box follows.
        dialog.reset();
        // Gives a queued failure box time to appear; the empty list shows that destroying the
        // dialog ended the scan without one.
        QTest::qWait(100);
        QVERIFY(messages.Messages().isEmpty());
    }

    void cancelOptionsStep()
    {
        FConfig.UseTestDevice(kSmallPage);
        RecordingPresenter messages;
        auto dialog = Open();
        QTest::mouseClick(Button(dialog.get(), "Button_Scan"), Qt::LeftButton);
        // The main Scan button is disabled at the click, before the options step appears.
        QVERIFY(!Button(dialog.get(), "Button_Scan")->isEnabled());
        QTRY_VERIFY(OptionsStep(*dialog));
        QTest::mouseClick(Button(OptionsStep(*dialog), "Button_Cancel"), Qt::LeftButton);
        // Cancelling the options step leaves no scan running and no page, and Scan is usable
        // again.
        QVERIFY(!dialog->ScanAction());
        QVERIFY(Button(dialog.get(), "Button_Scan")->isEnabled());
        QVERIFY(dialog->ScanBitmap().isNull());
        QVERIFY(!Button(dialog.get(), "Button_Save")->isEnabled());
    }

    void scanFailures_data()
    {
        QTest::addColumn<bool>("deviceGone");
        QTest::addColumn<QString>("message");
        // deviceGone chooses between a source that has disappeared and a read that fails part-way.
        QTest::newRow("device gone") << true << QStringLiteral("Keine Quellgerät gefunden!");
        QTest::newRow("paper jam") << false << QStringLiteral("Fehler beim Importieren!");
    }
    void scanFailures()
    {
        QFETCH(bool, deviceGone);
        QFETCH(QString, message);
        // Two sources, so row 1 can be chosen; the page from the first scan is kept to show that a
        // failure leaves it unchanged.
        auto dialog = OpenWithPage(2);
        QVERIFY(ChooseSource(*dialog, 1));
        const QImage before = dialog->ScanBitmap();
        RecordingPresenter messages;
        messages.Expect(message);
        if (deviceGone) {
            // The second device is no longer there.
            FConfig.UseTestDevice(kSmallPage, 1);
            QTest::mouseClick(Button(dialog.get(), "Button_Scan"), Qt::LeftButton);
            QTRY_VERIFY(!dialog->ScanAction());
        } else {
            // The jammed status makes the read fail after the options step, so the full Scan
            // helper is used.
            FConfig.UseTestDevice(kSmallPage + QStringList{QStringLiteral("read-status-code SANE_STATUS_JAMMED")}, 2);
            QVERIFY(Scan(*dialog));
        }
        QVERIFY(messages.VerifyDone());
        QCOMPARE(messages.Last().type, TMsgDlgType::mtError);
        // A failed scan keeps the previous page, and the dialog stays open and ready for another
        // try.
        QCOMPARE(dialog->ScanBitmap(), before);
        QVERIFY(dialog->isVisible());
        QVERIFY(Button(dialog.get(), "Button_Scan")->isEnabled());
    }

    void rotate()
    {
        RecordingPresenter messages;
        auto dialog = OpenWithPage();
        const QImage before = dialog->ScanBitmap();
        QTest::mouseClick(Button(dialog.get(), "Button_Rotate"), Qt::LeftButton);
        const QImage after = dialog->ScanBitmap();
        // A quarter turn swaps the sides: 100 x 50 becomes 50 x 100, and the size edits follow.
        QCOMPARE(after.size(), QSize(50, 100));
        QCOMPARE(Child<QLineEdit>(dialog.get(), "Edit_Width")->text(), QStringLiteral("50"));
        QCOMPARE(Child<QLineEdit>(dialog.get(), "Edit_Height")->text(), QStringLiteral("100"));
        for (QPoint p : {QPoint(0, 0), QPoint(49, 0), QPoint(0, 99), QPoint(17, 63)})
            QCOMPARE(QColor(after.pixel(p)), QColor(before.pixel(p.y(), before.height() - 1 - p.x())));
    }

    void sizeEdits_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        // The 100 x 50 page keeps its 2:1 ratio, so each edit sets the other: width 200 gives
        // height 100.
        QTest::newRow("width doubled") << "Edit_Width" << "200" << "200" << "100";
        QTest::newRow("height halved") << "Edit_Height" << "25" << "50" << "25";
        // 33 / 2 = 16.5 is shown as 17.
        QTest::newRow("odd width rounds") << "Edit_Width" << "33" << "33" << "17";
        // The letter is dropped, leaving 12 and a height of 6.
        QTest::newRow("letters ignored") << "Edit_Width" << "1a2" << "12" << "6";
        // Emptying the height leaves the width at 100 and the height empty.
        QTest::newRow("empty leaves other") << "Edit_Height" << "" << "100" << "";
        // Only five digits are taken: 12345 / 2 = 6172.5, shown as 6173.
        QTest::newRow("five digits at most") << "Edit_Width" << "1234567" << "12345" << "6173";
    }
    void sizeEdits()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, width);
        QFETCH(QString, height);
        RecordingPresenter messages;
        auto dialog = OpenWithPage();
        TypeInto(dialog->findChild<QLineEdit*>(edit), typed);
        QCOMPARE(Child<QLineEdit>(dialog.get(), "Edit_Width")->text(), width);
        QCOMPARE(Child<QLineEdit>(dialog.get(), "Edit_Height")->text(), height);
    }

    void saveNames_data()
    {
        QTest::addColumn<int>("filter");   // chosen in the file dialog, from 1; 0 leaves the first
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("format");
        // A name without an extension gets ".jpg" under the JPG entry.
        QTest::newRow("no extension") << 0 << "beleg" << "beleg.jpg" << QByteArray("jpeg");
        QTest::newRow("capital JPG") << 0 << "beleg.JPG" << "beleg.JPG" << QByteArray("jpeg");
        // ".jpeg" is not taken as the JPG extension, so ".jpg" is added.
        QTest::newRow("jpeg") << 0 << "beleg.jpeg" << "beleg.jpeg.jpg" << QByteArray("jpeg");
        QTest::newRow("bmp") << 2 << "beleg.bmp" << "beleg.bmp" << QByteArray("bmp");
        QTest::newRow("png") << 3 << "beleg.PNG" << "beleg.PNG" << QByteArray("png");
        // The chosen entry decides, not the extension typed.
        QTest::newRow("png name under JPG") << 0 << "beleg.png" << "beleg.png.jpg" << QByteArray("jpeg");
        QTest::newRow("jpg name under BMP") << 2 << "beleg.jpg" << "beleg.jpg.bmp" << QByteArray("bmp");
        QTest::newRow("no extension under PNG") << 3 << "beleg" << "beleg.png" << QByteArray("png");
        // Choosing entry 1 explicitly behaves like leaving the first entry.
        QTest::newRow("JPG chosen again") << 1 << "beleg.bmp" << "beleg.bmp.jpg" << QByteArray("jpeg");
    }
    void saveNames()
    {
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, format);
        RecordingPresenter messages;
        auto dialog = OpenWithPage();
        // The file request is answered with the typed path under the given filter number, and the
        // checks below rely on that answer.
        messages.ExpectFile(FFolder.filePath(typed), filter);
        QTest::mouseClick(Button(dialog.get(), "Button_Save"), Qt::LeftButton);
        QVERIFY(messages.VerifyDone());
        const FileDialogRequest& request = messages.FileRequests().last();
        QCOMPARE(request.kind, FileDialogRequest::Kind::Save);
        QCOMPARE(request.title, QStringLiteral("Speichern unter..."));
        QCOMPARE(request.startFolder, FFolder.path());
        QCOMPARE(request.filter, kFilter);
        // The save request offers no default name.
        QVERIFY(request.defaultName.isEmpty());

        // Exactly one file is written, under the name that follows from the typed name and the
        // chosen entry.
        QCOMPARE(QDir(FFolder.path()).entryList(QDir::Files), QStringList{written});
        QImageReader reader(FFolder.filePath(written));
        // Whatever the name, the file holds the format of the chosen entry at the page's 100 x 50
        // size.
        QCOMPARE(reader.format(), format);
        QCOMPARE(reader.size(), QSize(100, 50));
        QVERIFY(dialog->ScanFileSaveChange);
        // A successful save marks the change and closes the dialog as accepted.
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    void saveCancelled()
    {
        RecordingPresenter messages;
        auto dialog = OpenWithPage();
        // An empty path stands for a cancelled file request: the dialog stays open and nothing is
        // written.
        messages.ExpectFile(QString());
        QTest::mouseClick(Button(dialog.get(), "Button_Save"), Qt::LeftButton);
        QVERIFY(messages.VerifyDone());
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->ScanFileSaveChange);
        QVERIFY(QDir(FFolder.path()).entryList(QDir::Files).isEmpty());
    }

    void overwriteQuestion_data()
    {
        QTest::addColumn<TModalResult>("answer");
        QTest::newRow("no") << TModalResult::mrNo;
        QTest::newRow("yes") << TModalResult::mrYes;
    }
    void overwriteQuestion()
    {
        QFETCH(TModalResult, answer);
        const QString path = FFolder.filePath(QStringLiteral("beleg.jpg"));
        {
            // A file named beleg.jpg already exists, with the bytes "alt", so the save must ask
            // before overwriting.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("alt");
        }
        RecordingPresenter messages;
        auto dialog = OpenWithPage();
        const QImage page = dialog->ScanBitmap();
        // Typed without an extension; ".jpg" is added before the existence check, so the question
        // names beleg.jpg.
        messages.ExpectFile(FFolder.filePath(QStringLiteral("beleg")));
        messages.Expect(QStringLiteral("Die Datei \"") + path + QStringLiteral("\" existiert bereits! Überschreiben?"),
                        answer);
        QTest::mouseClick(Button(dialog.get(), "Button_Save"), Qt::LeftButton);
        QVERIFY(messages.VerifyDone());
        // The question offers only Yes and No.
        QCOMPARE(messages.Last().buttons, int(mbYes | mbNo));
        QCOMPARE(messages.Last().defaultButton, int(mbNo));   // Enter overwrites nothing

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (answer == TModalResult::mrNo) {
            // No keeps the old bytes; the dialog stays open with its page and reports no change.
            QCOMPARE(file.readAll(), QByteArray("alt"));
            QVERIFY(dialog->isVisible());
            QVERIFY(!dialog->ScanFileSaveChange);
            QCOMPARE(dialog->ScanBitmap(), page);
        } else {
            // Closed before the reader opens the path itself.
            file.close();
            QImageReader reader(path);
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            QCOMPARE(reader.size(), QSize(100, 50));
            QVERIFY(dialog->ScanFileSaveChange);
            // Yes writes the JPEG over the old file and closes the dialog.
            QVERIFY(!dialog->isVisible());
        }
    }

    void savePdfAtEditedSize()
    {
        RecordingPresenter messages;
        auto dialog = OpenWithPage();
        // Width 200 on the 2:1 page gives height 100.
        TypeInto(Child<QLineEdit>(dialog.get(), "Edit_Width"), QStringLiteral("200"));
        // Filter 4 is the PDF entry.
        messages.ExpectFile(FFolder.filePath(QStringLiteral("seite.pdf")), 4);
        QTest::mouseClick(Button(dialog.get(), "Button_Save"), Qt::LeftButton);
        QVERIFY(messages.VerifyDone());
        QVERIFY(dialog->ScanFileSaveChange);

        const QString pdf = FFolder.filePath(QStringLiteral("seite.pdf"));
        // The page measures 200 x 100 points for the 200 x 100 pixels set.
        QVERIFY(RunTool(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("200 x 100 pts")));
        const QStringList rows =
            RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // pdfimages -list prints two header lines and then one line per image, so three lines mean
        // exactly one image.
        QCOMPARE(rows.size(), 3);
        const QStringList cols = rows.at(2).simplified().split(QLatin1Char(' '));
        // Columns 3, 4 and 8 are width, height and encoding: the image is stored at the edited
        // size as JPEG.
        QCOMPARE(cols.at(3), QStringLiteral("200"));
        QCOMPARE(cols.at(4), QStringLiteral("100"));
        QCOMPARE(cols.at(8), QStringLiteral("jpeg"));
    }

    void sizeBounds_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // 20000 is over the 14400 limit per side; the height follows at 10000.
        QTest::newRow("too large") << "20000" << QString()
                                   << QStringLiteral("Die Seitengröße ist zu groß! Breite und Höhe dürfen höchstens je "
                                                     "14400 Bildpunkte betragen und zusammen höchstens 150 Millionen "
                                                     "Bildpunkte ergeben.");
        // Width 0 gives height 0, below the one-pixel minimum.
        QTest::newRow("zero") << "0" << QString()
                              << QStringLiteral("Die Seitengröße ist zu klein! Breite und Höhe müssen mindestens 1 "
                                                "Bildpunkt betragen.");
        // Width 2 gives height 1, which is allowed for images but below the PDF minimum of 3; this
        // row needs the PDF entry chosen first.
        QTest::newRow("too small for pdf") << "2" << "klein.pdf"
                                           << QStringLiteral("Die Seitengröße ist zu klein! Breite und Höhe müssen für "
                                                             "eine PDF-Datei mindestens 3 Bildpunkte betragen.");
    }
    void sizeBounds()
    {
        QFETCH(QString, width);
        QFETCH(QString, name);
        QFETCH(QString, message);
        RecordingPresenter messages;
        auto dialog = OpenWithPage();
        TypeInto(Child<QLineEdit>(dialog.get(), "Edit_Width"), width);
        // The first two rows expect no file request, so their size check runs before the file
        // dialog; the PDF minimum is checked only after the PDF entry is chosen.
        if (!name.isEmpty())
            messages.ExpectFile(FFolder.filePath(name), 4);   // under the PDF entry
        messages.Expect(message);
        QTest::mouseClick(Button(dialog.get(), "Button_Save"), Qt::LeftButton);
        QVERIFY(messages.VerifyDone());
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->ScanFileSaveChange);
        QVERIFY(QDir(FFolder.path()).entryList(QDir::Files).isEmpty());
        // A refused save neither writes a file nor resizes the page.
        QCOMPARE(dialog->ScanBitmap().size(), QSize(100, 50));
    }

    void entryPoint_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("closed") << false;
    }
    void entryPoint()
    {
        // The documents page's call: modal, true only when a page was saved.
        QFETCH(bool, save);
        FConfig.UseTestDevice(kSmallPage);
        RecordingPresenter messages;
        bool drove = false;
        // Runs once the event loop is back, which is inside ShowScanDialog's modal loop, and finds
        // the shown dialog among the top-level windows.
        QTimer::singleShot(0, this, [&] {
            TDLG_Scan* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TDLG_Scan*>(w); d && d->isVisible())
                    dialog = d;
            // Without a dialog, drove stays false and the test fails after ShowScanDialog returns.
            if (!dialog)
                return;
            // A successful save closes the dialog, so Cancel below runs only if it is still open.
            if (QTest::qWaitFor([&] { return dialog->SourcesListed(); }, 30000) && Scan(*dialog) && save) {
                messages.ExpectFile(FFolder.filePath(QStringLiteral("beleg")));
                QTest::mouseClick(Button(dialog, "Button_Save"), Qt::LeftButton);
            }
            drove = true;
            if (dialog->isVisible())
                QTest::mouseClick(Button(dialog, "Button_Cancel"), Qt::LeftButton);
        });
        // Blocks until the dialog closes, and returns true only when a page was saved.
        QCOMPARE(ShowScanDialog(nullptr, FFolder.path()), save);
        QVERIFY(drove);
        QVERIFY(messages.VerifyDone());
        // "beleg" is saved as beleg.jpg under the default JPG entry.
        QCOMPARE(QFile::exists(FFolder.filePath(QStringLiteral("beleg.jpg"))), save);
    }

    void chooseSource()
    {
        FConfig.UseTestDevice(kSmallPage, 2);
        RecordingPresenter messages;
        auto dialog = Open();
        QTest::mouseClick(Button(dialog.get(), "Button_Select"), Qt::LeftButton);
        auto* chooser = dialog->findChild<TDLG_Select_Source*>();
        QVERIFY(chooser);
        QCOMPARE(chooser->windowTitle(), QStringLiteral("Quellgerät wählen..."));
        QTRY_VERIFY(chooser->Listed());
        auto* list = Child<QListWidget>(chooser, "ListBox_Source");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QStringLiteral("Noname frontend-tester"));
        // The chooser opens with the first row selected.
        QCOMPARE(chooser->GetSelectIndex(), 0);
        auto* ok = Button(chooser, "Button_OK");
        QVERIFY(ok->isEnabled());
        list->clearSelection();
        // Clearing the selection disables OK and sets the index to -1; QTRY allows for updates
        // that arrive later.
        QTRY_VERIFY(!ok->isEnabled());
        QCOMPARE(chooser->GetSelectIndex(), -1);
        list->setCurrentRow(1);
        QTRY_VERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        // Confirming row 1 makes it the dialog's choice and the status line names it.
        QCOMPARE(dialog->SelectIndex(), 1);
        QCOMPARE(Status(*dialog), QStringLiteral("Quellgerät: Noname frontend-tester"));
        // The chosen device scans.
        QVERIFY(Scan(*dialog));
        QCOMPARE(dialog->ScanBitmap().size(), QSize(100, 50));

        // A chooser that finds nothing says so and closes; the choice stays.
        FConfig.UseNoDevice();
        // The chooser's search uses only the first sentence of the full no-source message.
        messages.Expect(QStringLiteral("Es wurde kein SANE kompatibles Quellgerät gefunden!"));
        QTest::mouseClick(Button(dialog.get(), "Button_Select"), Qt::LeftButton);
        // The box and the chooser's closing happen after the click returns, so both are polled;
        // the earlier choice of row 1 stays.
        QTRY_VERIFY(messages.Messages().size() == 1);
        QTRY_VERIFY(dialog->findChildren<TDLG_Select_Source*>().isEmpty());
        QCOMPARE(dialog->SelectIndex(), 1);
    }
};

ZB_GUI_TEST_MAIN(TestScanDialog)

#include "tst_scandialog.moc"
