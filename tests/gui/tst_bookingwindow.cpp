// The booking page inside the real main window: opening a book lands on it,
// leaving it (another row, year, page, closing the window) with unsaved
// input asks first and keeps input that could not be stored, the editing
// keys reach the fields, the import shows what it brought, and a search
// for a character no booking can hold keeps the list.

#include "Keys.h"
#include "RecordingPresenter.h"
#include "TestMain.h"
#include "WhenShown.h"

#include "core/AppState.h"
#include "core/Folders.h"
#include "core/PrinterMessage.h"
#include "core/backup/Sicherung.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"
#include "gui/Form_Konvix.h"
#include "gui/controls/QVTCheckPopMenu.h"
#include "gui/controls/QVTDropButton.h"
#include "gui/dialogs/maintenance/DLG_Backup.h"
#include "gui/pages/PageRegistry.h"
#include "gui/pages/bookings/BuchungListModel.h"
#include "gui/pages/bookings/Frame_Buchen.h"
#include "gui/pages/bookings/YearChart.h"
#include "gui/pages/books/Frame_Verwaltung.h"

#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace zb;

namespace {
const QString kQuestion = QStringLiteral("Sollen die Änderungen jetzt gespeichert werden?");

// Sends a press and then a release straight to w with sendEvent, so both arrive synchronously and
// whatever focus the application holds is ignored; text is what the widget receives as the typed
// characters.
void sendKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}
} // namespace

// Each test builds its own main window on a fresh database, and m_messages records every message
// box the program shows and supplies the answers the test set up in advance. init resets
// everything before each test and each data row, and cleanup checks the record afterwards.
class TestBookingWindow : public QObject {
    Q_OBJECT

    RecordingPresenter m_messages;


    // Counts the rows really stored in the booking table of the open store, independent of what
    // the page's list shows.
    int bookings() { return CountRows(QStringLiteral("tab_buchungen")); }

    // Starts the window on a database with one book and opens that book
    // from the book page with Ctrl+O.
    TFrame_Buchen* openBook(TForm_Konvix& w)
    {
        // init deletes the data folder, so it has to be created again before the database file can
        // be opened in it.
        QDir().mkpath(DefaultDataDir());
        Store().Open(DefaultDataDir() + "Konvix.dbs");
        // The database is built before the window starts: tables first, then one book. If that
        // fails, the caller's QVERIFY(page) is what reports it.
        if (!CreateTables())
            return nullptr;
        Store().Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES ('RB00000001', 'Handel', '2024')");
        // Closed again so that Startup opens the file itself, as on a normal start.
        Store().Close();
        if (!w.Startup())
            return nullptr;
        w.show();
        // Without an active window, keyboard focus and shortcuts would not reach the widgets, and
        // the key sequences below would do nothing.
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w))
            return nullptr;
        // After startup the window is expected to show the book page; any other frame ends the
        // helper with nullptr.
        auto* books = qobject_cast<TFrame_Verwaltung*>(w.ActiveFrame());
        if (!books)
            return nullptr;
        books->ListBox()->setCurrentRow(0);
        books->ListBox()->setFocus();
        QTest::qWait(400); // the book page enables "Öffnen" on its timer
        // The shortcut goes to the list box, and the frame changes later, so the next line polls
        // for the booking page with qWaitFor's default timeout.
        sendKey(books->ListBox(), Qt::Key_O, Qt::ControlModifier, QStringLiteral("\x0f"));
        if (!QTest::qWaitFor([&w] { return qobject_cast<TFrame_Buchen*>(w.ActiveFrame()) != nullptr; }))
            return nullptr;
        return qobject_cast<TFrame_Buchen*>(w.ActiveFrame());
    }

    // Types a booking into the editor with the keyboard, without saving it.
    // A stored booking of the year (the list is rebuilt).
    void addBooking(TFrame_Buchen* page, const QString& id, const QString& datum, const QString& text,
                    const QString& beleg = QString())
    {
        // Writes straight into the store, bypassing the editor and its checks. Nummer is the
        // date's year plus the id's last four characters, so "2024-01-02" with "BU00000001" gives
        // "20240001". Kategorie gets the same value as Buchungstext.
        Store().Exec("INSERT INTO tab_buchungen (Buchung_ID,Buch_ID,Nummer,Datum,Buchungstext,Kategorie,Beleg,Betrag,"
                     "Steuer,Buchungsart,Storno,Dokument) VALUES (:Id,'RB00000001',:Nr,:Datum,:Text,:Text,:Beleg,"
                     "'119.00','19.00',1,0,'')",
                     {{"Id", id}, {"Nr", datum.left(4) + id.right(4)}, {"Datum", datum}, {"Text", text},
                      {"Beleg", beleg}});
        // Reloads the page's list so it shows the row just inserted; without it the model would
        // not contain the new booking.
        page->LadeBuchungen();
    }

    static void selectRow(TFrame_Buchen* page, int row)
    {
        // Setting the current index with ClearAndSelect|Rows selects the whole row and moves the
        // current row, the same as a user click. processEvents then lets the page's handlers run
        // before the test checks anything.
        page->Grid()->selectionModel()->setCurrentIndex(page->Model()->index(row, 1),
                                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QApplication::processEvents();
    }

    void typeBooking(TFrame_Buchen* page)
    {
        // Precondition: the date editor must already have focus. A failed QCOMPARE here returns
        // only from this helper, and the caller's own checks then report the result.
        QCOMPARE(QApplication::focusWidget(), page->EditDatum());
        QTest::keyClick(page->EditDatum(), Qt::Key_Home);
        QTest::keyClicks(page->EditDatum(), QStringLiteral("0503"));
        // The two Tabs follow the page's tab order from the date field to the field that receives
        // "Beratung", so any change to that order changes what this helper types into.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Beratung"));
        page->EditBetrag()->setFocus();
        QTest::keyClicks(page->EditBetrag(), QStringLiteral("250"));
        // The change mark must be set, because it is what makes the page ask before the input can
        // be lost.
        QVERIFY(page->ChangeDaten());
    }

private slots:
    void init()
    {
        // Removes the settings and data left by the previous test, so every test starts without a
        // database or stored options.
        QDir(SettingsFolderPath()).removeRecursively();
        QDir(DefaultDataDir()).removeRecursively();
        App() = AppState{};
        m_messages.ClearRecord();
        // Boxes every start may show on a test machine.
        m_messages.Allow(NoPrinterMessageText());
        m_messages.Allow(QStringLiteral("Die Hilfedatei wurde nicht gefunden!"));
        // Both dialogs are replaced: the password prompt returns an empty string and the
        // protection dialog returns no value. This way neither dialog waits for input during a
        // test.
        TForm_Konvix::PasswordPrompt() = [](QWidget*) { return QString(); };
        TForm_Konvix::ProtectionDialog() = [](QWidget*, const QString&) -> std::optional<QString> {
            return std::nullopt;
        };
    }

    // Runs after every test function, once the window has already been destroyed. Any answer the
    // test set up in advance must have been used by then, including the one given to the question
    // asked when the window goes away.
    void cleanup() { QVERIFY(m_messages.VerifyDone()); }

    void openingBook_landsOnBookingPage()
    {
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        QCOMPARE(w.ActivePageKind(), std::optional<TPageKind>(TPageKind::Buchen));
        QVERIFY(w.ToolButton("TB_Buchen")->isChecked());
        QCOMPARE(App().CurrentBuchID, QStringLiteral("RB00000001"));
        // The page chose its year and filled list, summary and drop-downs.
        const QString year = QString::number(zb::Clock::Today().year());
        QCOMPARE(page->BuchungsJahr(), year);
        QCOMPARE(page->EditNummer()->text(), year + QStringLiteral("-0001"));
        QCOMPARE(page->Chart()->Model().Title, QStringLiteral("Gewinnermittlung ") + year);
        QVERIFY(page->BuchungstextBox()->count() > 0);
        QCOMPARE(QApplication::focusWidget(), page->EditDatum());

        typeBooking(page);
        // Ctrl+S stores the typed booking, and the page then offers the next number, -0002.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(bookings(), 1);
        QCOMPARE(page->Model()->BookingCount(), 1);
        QCOMPARE(page->EditNummer()->text(), year + QStringLiteral("-0002"));
        // The whole run, from the start to the save, must show no message box other than the
        // allowed ones.
        QCOMPARE(m_messages.Texts(), QStringList());
    }

    void pageSwitch_withUnsavedInput_asks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("stored");
        // Each row gives the answer to the save question, whether the page is left, and how many
        // bookings are stored afterwards.
        QTest::newRow("Abbrechen stays") << int(TModalResult::mrCancel) << false << 0;
        QTest::newRow("Nein leaves without storing") << int(TModalResult::mrNo) << true << 0;
        QTest::newRow("Ja stores and leaves") << int(TModalResult::mrYes) << true << 1;
    }
    void pageSwitch_withUnsavedInput_asks()
    {
        QFETCH(int, answer);
        QFETCH(bool, left);
        QFETCH(int, stored);
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        typeBooking(page);
        m_messages.ClearRecord();
        m_messages.Expect(kQuestion, TModalResult(answer));
        // Alt+V is the switch that, when it succeeds, puts the Verwaltung frame in front, as the
        // checks below show.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
        QCOMPARE(m_messages.Texts(), QStringList{kQuestion});
        // Only "Ja" stores the typed booking; "Nein" drops it and "Abbrechen" keeps it unsaved.
        QCOMPARE(bookings(), stored);
        if (left) {
            QVERIFY(qobject_cast<TFrame_Verwaltung*>(w.ActiveFrame()));
            QVERIFY(w.ToolButton("TB_Verwaltung")->isChecked());
        } else {
            QCOMPARE(w.ActiveFrame(), page);
            QVERIFY(page->ChangeDaten());
            QCOMPARE(page->EditBetrag()->text(), QStringLiteral("250"));
            QVERIFY(w.ToolButton("TB_Buchen")->isChecked());
            // The window going away asks once more; the test drops the input.
            m_messages.Expect(kQuestion, TModalResult::mrNo);
        }
    }

    void windowClose_withUnsavedInput_asks()
    {
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        typeBooking(page);
        m_messages.ClearRecord();
        m_messages.Expect(kQuestion, TModalResult::mrCancel);
        // close() returns false when the close was refused. Here that happens after "Abbrechen",
        // and the window keeps the booking page.
        QVERIFY(!w.close());
        QCOMPARE(m_messages.Texts(), QStringList{kQuestion});
        QCOMPARE(w.ActiveFrame(), page);
        m_messages.Expect(kQuestion, TModalResult::mrYes);
        QVERIFY(w.close());
        // The second close asks again, and "Ja" stores the booking and lets the window close.
        QCOMPARE(m_messages.Texts(), (QStringList{kQuestion, kQuestion}));
        QCOMPARE(bookings(), 1);
    }

    // "Ja" to the change question with input that cannot be stored: the
    // message comes, and the row, year, page and window stay, with the
    // input and its mark.
    void changeQuestion_failedSaveKeepsInput_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("aktion");
        // Three ways the save fails times four ways of leaving gives twelve rows, named for
        // example "Zeichen, Zeile".
        for (const char* fall : {"Zeichen", "Speicherfehler", "ohne Text"})
            for (const char* aktion : {"Zeile", "Jahr", "Seite", "Fenster"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(fall, aktion))) << fall << aktion;
    }
    void changeQuestion_failedSaveKeepsInput()
    {
        QFETCH(QString, fall);
        QFETCH(QString, aktion);
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        const QString year = page->BuchungsJahr();
        // One stored booking dated 2 January gives row 0 for the "Zeile" action to select.
        addBooking(page, "BU00000001", year + "-01-02", "Bestand");
        QCOMPARE(page->Model()->BookingCount(), 1);
        // Loading the list may move the focus, and typeBooking requires it in the date editor.
        page->EditDatum()->setFocus();
        typeBooking(page);
        QString text = QStringLiteral("Beratung");
        QString message;
        if (fall == "Zeichen") {
            // A text with a character the page refuses; the expected message names that character.
            text = QStringLiteral("Łukasz Handel");
            message = QStringLiteral("Der Buchungstext enthält das Zeichen \"Ł\"");
        } else if (fall == "Speicherfehler") {
            // The trigger aborts every insert, so the save fails in the store itself with the
            // trigger's message. It lives only in this test's database, which init deletes.
            Store().Exec("CREATE TRIGGER kein_insert BEFORE INSERT ON tab_buchungen "
                         "BEGIN SELECT RAISE(ABORT, 'Datentraegerfehler im Test'); END");
            message = QStringLiteral("Datentraegerfehler im Test");
        } else {
            text.clear();
            message = QStringLiteral("Der Buchungstext fehlt!");
        }
        // Replaces the typed text, so each case ends up with its own text, or none for "ohne
        // Text".
        page->BuchungstextBox()->setEditText(text);
        // Remembered so the test can check that a refused row change puts the selection back.
        const int row = page->CurrentRow();
        m_messages.ClearRecord();
        m_messages.Expect(kQuestion, TModalResult::mrYes);
        // The second box only has to contain the failure text, since the page may add more around
        // it.
        m_messages.ExpectContaining(message);
        if (aktion == "Zeile") {
            selectRow(page, 0);
            // The wait lets the page's restore of the selection, which comes after the selection
            // event, take place.
            QTest::qWait(20); // the refusal puts the selection back after the event
        } else if (aktion == "Jahr") {
            // Asks the year list to switch to the following year; the refused save must keep the
            // current one.
            page->JahrListe()->ItemClicked(QString::number(year.toInt() + 1));
        } else if (aktion == "Seite") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
        } else {
            QVERIFY(!w.close());
        }
        // Exactly two boxes: the question, then the failure.
        QCOMPARE(m_messages.Texts().size(), 2);
        QVERIFY(m_messages.Texts().at(1).contains(message));
        QCOMPARE(w.ActiveFrame(), page);
        QVERIFY(w.isVisible());
        QCOMPARE(page->BuchungsJahr(), year);
        QCOMPARE(page->CurrentRow(), row);
        QCOMPARE(page->Grid()->currentIndex().row(), row);
        QVERIFY(page->ChangeDaten());
        QCOMPARE(page->BuchungstextBox()->currentText(), text);
        QCOMPARE(page->EditBetrag()->text(), QStringLiteral("250"));
        // Only the "Bestand" booking is stored; the failed input never reaches the table.
        QCOMPARE(bookings(), 1);
        // The window going away asks once more; the test drops the input.
        m_messages.Expect(kQuestion, TModalResult::mrNo);
    }

    // A booking imported with a 40-character receipt: shown whole, and a
    // changed amount stores it whole.
    void storedOverlongText_shownAndKeptWhole()
    {
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        const QString beleg = QStringLiteral("Rechnung 2024-000123 vom Lieferanten XYZ");
        // Checks the receipt really is 40 characters, more than the 30 the editor accepts for a
        // new booking.
        QCOMPARE(beleg.size(), 40);
        addBooking(page, "BU00000001", page->BuchungsJahr() + "-01-02", "Import", beleg);
        selectRow(page, 0);
        QCOMPARE(page->EditBeleg()->text(), beleg);
        // Selecting a row loads it into the editor without setting the change mark.
        QVERIFY(!page->ChangeDaten());
        page->EditBetrag()->setFocus();
        page->EditBetrag()->selectAll();
        // The amount is typed with a decimal comma and is stored as "2.50".
        QTest::keyClicks(page->EditBetrag(), QStringLiteral("2,50"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_messages.Texts(), QStringList());
        const QueryResult r = Store().Query("SELECT Beleg, Betrag FROM tab_buchungen");
        // Changing the amount keeps the full 40-character receipt even though it exceeds the
        // field's limit.
        QCOMPARE(r.Field(0, "Beleg"), beleg);
        QCOMPARE(r.Field(0, "Betrag"), QStringLiteral("2.50"));
        QCOMPARE(page->EditBeleg()->text(), beleg);
        // A new booking holds no more than the field takes.
        m_messages.ExpectContaining("Der Rechnungsbeleg ist zu lang (höchstens 30 Zeichen)!");
        // Saving the same data as a new booking is refused because of the receipt length, so the
        // count stays 1.
        page->SaveAsNewButton()->click();
        QCOMPARE(bookings(), 1);
    }

    // The editing keys in the window: the editor's table for receipt, text
    // and category, and the field's own editing in any other text field.
    void clipboardKeys_inWindow_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<int>("key");
        // teil selects "Beta" (start 6, length 4) and tippen types "X" first; the remaining
        // columns are the expected field text, clipboard, selection and change mark.
        QTest::addColumn<bool>("teil");       // "Beta" selected first
        QTest::addColumn<bool>("tippen");     // "X" typed first
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("changed");
        const QString ab = QStringLiteral("Alpha Beta");
        QTest::newRow("Beleg Strg+A") << "Beleg" << int(Qt::Key_A) << false << false << ab << "Gamma" << ab << false;
        QTest::newRow("Beleg Strg+C") << "Beleg" << int(Qt::Key_C) << true << false << ab << "Beta" << "Beta" << false;
        // The cursor is at the end, so pasting appends: "Alpha Beta" + "Gamma" = "Alpha
        // BetaGamma".
        QTest::newRow("Beleg Strg+V") << "Beleg" << int(Qt::Key_V) << false << false << ab + "Gamma" << "Gamma" << ""
                                      << true;
        QTest::newRow("Beleg Strg+X") << "Beleg" << int(Qt::Key_X) << true << false << "Alpha " << "Beta" << ""
                                      << true;
        // Undo takes back the typed "X", leaving "Alpha Beta", yet the mark stays set.
        QTest::newRow("Beleg Strg+Z") << "Beleg" << int(Qt::Key_Z) << false << true << ab << "Gamma" << "" << true;
        QTest::newRow("Text Strg+A") << "Text" << int(Qt::Key_A) << false << false << ab << "Gamma" << ab << false;
        // In the text box Ctrl+C copies the whole text even though "Beta" is selected, and the
        // selection stays.
        QTest::newRow("Text Strg+C") << "Text" << int(Qt::Key_C) << true << false << ab << ab << "Beta" << false;
        // Pasting replaces the whole text with "Gamma" rather than only the selected "Beta".
        QTest::newRow("Text Strg+V") << "Text" << int(Qt::Key_V) << true << false << "Gamma" << "Gamma" << "" << true;
        // Ctrl+X with nothing selected cuts the whole text to the clipboard.
        QTest::newRow("Text Strg+X") << "Text" << int(Qt::Key_X) << false << false << "" << ab << "" << true;
        // Here undo does not take back the typed "X"; the text stays "Alpha BetaX".
        QTest::newRow("Text Strg+Z") << "Text" << int(Qt::Key_Z) << false << true << ab + "X" << "Gamma" << ""
                                     << true;
        QTest::newRow("Kategorie Strg+V") << "Kategorie" << int(Qt::Key_V) << false << false << "Gamma" << "Gamma"
                                          << "" << true;
        QTest::newRow("Kategorie Strg+X") << "Kategorie" << int(Qt::Key_X) << false << false << "" << ab << ""
                                          << true;
        // The search field keeps its own editing and never sets the booking's change mark.
        QTest::newRow("Suche Strg+A") << "Suche" << int(Qt::Key_A) << false << false << ab << "Gamma" << ab << false;
        QTest::newRow("Suche Strg+V") << "Suche" << int(Qt::Key_V) << false << false << ab + "Gamma" << "Gamma" << ""
                                      << false;
        QTest::newRow("Suche Strg+X") << "Suche" << int(Qt::Key_X) << true << false << "Alpha " << "Beta" << ""
                                      << false;
    }
    void clipboardKeys_inWindow()
    {
        QFETCH(QString, feld);
        QFETCH(int, key);
        QFETCH(bool, teil);
        QFETCH(bool, tippen);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        QFETCH(QString, selected);
        QFETCH(bool, changed);
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        const QString ab = QStringLiteral("Alpha Beta");
        // The text and the receipt both get "Alpha Beta"; addBooking copies the text into
        // Kategorie, so all three booking fields show it.
        addBooking(page, "BU00000001", page->BuchungsJahr() + "-01-02", ab, ab);
        selectRow(page, 0);
        QLineEdit* edit = feld == "Beleg"  ? page->EditBeleg()
                          : feld == "Text" ? page->BuchungstextBox()->lineEdit()
                          : feld == "Kategorie" ? page->KategorieBox()->lineEdit()
                                                : page->SucheEdit();
        // For the combo boxes the box itself takes the focus, while edit is the inner line edit
        // whose text is checked.
        QWidget* focus = feld == "Text" ? static_cast<QWidget*>(page->BuchungstextBox())
                         : feld == "Kategorie" ? static_cast<QWidget*>(page->KategorieBox())
                                               : static_cast<QWidget*>(edit);
        // The search field starts empty and is filled here so every field starts from the same
        // text.
        if (feld == "Suche")
            edit->setText(ab);
        QCOMPARE(edit->text(), ab);
        QVERIFY(!page->ChangeDaten());
        focus->setFocus();
        QVERIFY(QApplication::focusWidget());
        // Puts the cursor at the end with nothing selected, the starting point every row assumes.
        edit->end(false);
        if (teil)
            edit->setSelection(6, 4);
        if (tippen)
            Keys::Type(QApplication::focusWidget(), QStringLiteral("X"));
        QApplication::clipboard()->setText(QStringLiteral("Gamma"));
        // The key's text is the matching control character: Qt::Key_C - Qt::Key_A + 1 = 3, the
        // character a real Ctrl+C press carries.
        Keys::Send(QApplication::focusWidget(), key, Qt::ControlModifier, QString(QChar(key - Qt::Key_A + 1)));
        QCOMPARE(edit->text(), text);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        QCOMPARE(edit->selectedText(), selected);
        QCOMPARE(page->ChangeDaten(), changed);
        if (changed)
            m_messages.Expect(kQuestion, TModalResult::mrNo);
    }

    // A restore drops the booking page: input the question before the
    // backup dialog left unsettled ("Abbrechen", or "Ja" with a save that
    // is refused) is asked about again, and while it stays unsettled
    // nothing is restored, the input and the store stay.
    void restore_keepsUnsettledInput_data()
    {
        QTest::addColumn<bool>("saveFails");
        QTest::newRow("Abbrechen") << false;
        QTest::newRow("Ja, the save is refused") << true;
    }
    void restore_keepsUnsettledInput()
    {
        QFETCH(bool, saveFails);
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        // The backup goes into a folder next to the data folder.
        const QString backup = QDir(DefaultDataDir()).filePath("../Sicherung");
        DatenSichern({App().dataDir, App().dbFile, App().documentsRoot}, backup, QString(), false);
        // Points the app's backup path at the folder just written, so the dialog has something to
        // restore from.
        App().backupPath = backup;
        typeBooking(page);
        // With the text emptied, "Ja" leads to a save that is refused with the missing-text
        // message.
        if (saveFails)
            page->BuchungstextBox()->setEditText(QString());
        const QString refused = QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\nDer Buchungstext "
                                               "fehlt!\n");
        const TModalResult answer = saveFails ? TModalResult::mrYes : TModalResult::mrCancel;
        m_messages.ClearRecord();
        // The first question comes when the menu opens the backup dialog. It is answered here in
        // the order the boxes are expected.
        m_messages.Expect(kQuestion, answer);
        if (saveFails)
            m_messages.Expect(refused);
        bool keptOpen = false;
        // Runs once the backup dialog is shown. The restore click brings the overwrite warning,
        // then the question again and, if the save fails, the refusal; the dialog must stay open,
        // idle and not ending the program.
        whenShown<TDLG_Backup>([&](TDLG_Backup* dlg) {
            m_messages.Expect("Beim Wiederherstellen werden die aktuellen Daten überschrieben!", TModalResult::mrOK);
            m_messages.Expect(kQuestion, answer);
            if (saveFails)
                m_messages.Expect(refused);
            dlg->Button_Restore->click();
            keptOpen = dlg->isVisible() && !dlg->IsBusy() && !dlg->ProgrammBeenden();
            // Closes the dialog so that trigger() returns.
            dlg->Button_Cancel->click();
        });
        w.MenuAction("mDatei_Backup")->trigger();
        // Every expected box has been shown by this point, before the window's own question at the
        // end.
        QVERIFY(m_messages.VerifyDone());
        QVERIFY(keptOpen);
        QCOMPARE(w.ActiveFrame(), page);
        QVERIFY(page->ChangeDaten());
        QCOMPARE(page->EditBetrag()->text(), QStringLiteral("250"));
        QVERIFY(Store().IsOpen());
        // Nothing was restored and nothing was stored: the store is still open and empty.
        QCOMPARE(bookings(), 0);
        QVERIFY(w.isVisible());
        // The window going away asks once more; the test drops the input.
        m_messages.Expect(kQuestion, TModalResult::mrNo);
    }

    // An import through the menu: unsaved input is settled first, then the
    // list shows the imported bookings in their year, and the message counts
    // them.
    void import_showsImportedYear()
    {
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        const QString year = page->BuchungsJahr();
        const QString file = QDir(DefaultDataDir()).filePath("import.csv");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Semicolon-separated, quoted fields with CRLF lines: one income and one expense, both in
        // 2021.
        f.write("\"Buch-Nr\";\"Datum\";\"Buchungstext\";\"Kategorie\";\"Rechnungsbeleg\";\"Einnahme\";\"Ausgabe\";"
                "\"Steuer\"\r\n"
                "\"1\";\"05.03.2021\";\"Verkauf\";\"Waren\";\"R-1\";\"119,00\";\"\";\"19,00\"\r\n"
                "\"2\";\"06.03.2021\";\"Einkauf\";\"Waren\";\"R-2\";\"\";\"23,80\";\"19,00\"\r\n");
        f.close();
        const QString hinweis = "Bitte führen Sie vor dem Importieren unbedingt eine Datensicherung durch, um bei "
                                "auftretenden Fehlern Datenverluste zu vermeiden!";
        // Waits until the import entry is enabled, which need not be the case right after the page
        // opens.
        QTRY_VERIFY(w.MenuAction("mOptionen_Importieren")->isEnabled());

        // Unsaved input: "Abbrechen" keeps it and imports nothing.
        typeBooking(page);
        m_messages.ClearRecord();
        m_messages.Expect(kQuestion, TModalResult::mrCancel);
        w.MenuAction("mOptionen_Importieren")->trigger();
        QCOMPARE(m_messages.Texts(), QStringList{kQuestion});
        QVERIFY(page->ChangeDaten());

        // The order of boxes: the question answered "Nein" (the input is dropped), the hint to
        // back up first, the file choice answered with the file, and the result with its count per
        // year.
        m_messages.Expect(kQuestion, TModalResult::mrNo);
        m_messages.Expect(hinweis);
        m_messages.ExpectFile(file);
        m_messages.Expect("Die Buchungen wurden erfolgreich importiert.\n\nAnzahl der importierten Buchungen: 2 "
                          "(2021: 2)");
        w.MenuAction("mOptionen_Importieren")->trigger();
        QCOMPARE(bookings(), 2);
        // The page moves to the year of the imported bookings.
        QCOMPARE(page->BuchungsJahr(), QStringLiteral("2021"));
        QCOMPARE(page->JahrButton()->text(), QStringLiteral("2021"));
        QVERIFY(page->JahrListe()->Items().contains(QStringLiteral("2021")));
        QCOMPARE(page->Model()->BookingCount(), 2);
        // After two imported bookings, the next free number in 2021 is -0003.
        QCOMPARE(page->EditNummer()->text(), QStringLiteral("2021-0003"));
        // "Nein" dropped the typed input, so no change mark is left.
        QVERIFY(!page->ChangeDaten());
        QCOMPARE(page->Chart()->Model().Title, QStringLiteral("Gewinnermittlung 2021"));

        // Into the year shown: the list is rebuilt in place.
        m_messages.Expect(hinweis);
        m_messages.ExpectFile(file);
        m_messages.ExpectContaining("Anzahl der importierten Buchungen: 2 (2021: 2)");
        w.MenuAction("mOptionen_Importieren")->trigger();
        QCOMPARE(page->Model()->BookingCount(), 4);
        QCOMPARE(page->BuchungsJahr(), QStringLiteral("2021"));
        // Holds only while the start year taken from Clock::Today is not 2021.
        QVERIFY(year != page->BuchungsJahr());
    }

    // A search for a character no booking can hold: said once, the list stays.
    void search_unsearchableCharacter_keepsList()
    {
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        const QString year = page->BuchungsJahr();
        // Two texts start with "Ber", and only one contains "ü", which the last step searches for.
        addBooking(page, "BU00000001", year + "-01-02", "Beratung Müller");
        addBooking(page, "BU00000002", year + "-01-03", "Beratung Lukasz");
        addBooking(page, "BU00000003", year + "-02-03", "Ware");
        // Restricts the search to the booking text column.
        page->SuchSpalteBox()->setCurrentIndex(int(TSuchSpalte::Buchungstext));
        page->SucheEdit()->setFocus();
        Keys::Type(page->SucheEdit(), QStringLiteral("Ber"));
        QCOMPARE(page->Model()->BookingCount(), 2);
        const QString said = QStringLiteral("Nach dem Zeichen \"Ł\" kann nicht gesucht werden, da es in keiner Buchung "
                                            "vorkommen kann. Die Liste bleibt unverändert.");
        m_messages.ClearRecord();
        m_messages.Expect(said);
        // The message comes once for "Ł", the field keeps everything typed, and the list keeps its
        // two rows.
        Keys::Type(page->SucheEdit(), QStringLiteral("Łu"));
        QCOMPARE(m_messages.Texts(), QStringList{said});
        QCOMPARE(page->Model()->BookingCount(), 2);
        QCOMPARE(page->SucheEdit()->text(), QStringLiteral("BerŁu"));
        // A month chosen meanwhile is refused with the message again.
        m_messages.Expect(said);
        // Picking another view while "Ł" is in the field is refused: the box goes back to index 0
        // and the message shows again.
        page->AnsichtBox()->setCurrentIndex(2);
        QCOMPARE(page->AnsichtBox()->currentIndex(), 0);
        QCOMPARE(page->Model()->BookingCount(), 2);
        // Without the character the search goes on as typed.
        Keys::Send(page->SucheEdit(), Qt::Key_Backspace);
        Keys::Send(page->SucheEdit(), Qt::Key_Backspace);
        QCOMPARE(page->Model()->BookingCount(), 2);
        page->SucheEdit()->setText(QStringLiteral("ü"));
        // Only "Beratung Müller" contains "ü".
        QCOMPARE(page->Model()->BookingCount(), 1);
        // Both messages came from the "Ł" steps; no other box was shown.
        QCOMPARE(m_messages.Texts().size(), 2);
    }
};

// The macro supplies main(), and the .moc include is needed because the Q_OBJECT class is defined
// in this .cpp file.
ZB_GUI_TEST_MAIN(TestBookingWindow)
#include "tst_bookingwindow.moc"
