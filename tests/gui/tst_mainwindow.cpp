// The main window: start-up steps and their failures, shutdown, settings,
// page switching, opening a book and key routing.

#include "Keys.h"
#include "RecordingPresenter.h"
#include "TestMain.h"

#include "gui/Form_Konvix.h"
#include "gui/SignalShutdown.h"
#include "gui/HelpViewer.h"
#include "core/AppState.h"
#include "core/Folders.h"
#include "core/IniFile.h"
#include "core/NetworkShare.h"
#include "core/PrinterMessage.h"
#include "gui/pages/books/Frame_Verwaltung.h"
#include "core/store/DBCrypt.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/Session.h"
#include "core/SingleInstance.h"
#include "gui/pages/PageRegistry.h"
#include "gui/dialogs/DLG_Config.h"
#include "gui/dialogs/masterdata/FirmaDialog.h"
#include "core/masterdata/Firmen.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QMenuBar>
#include <QListWidget>
#include <QToolButton>
#include <QScreen>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zb;

namespace {
// Returns the SHA-256 digest of the whole file, or an empty array when it cannot be opened. Tests
// take a digest before and after a failed start to show that the file's bytes were left as they
// were.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// A page used to check switching; the real booking page comes later.
class ProbePage : public TFrame {
public:
    using TFrame::TFrame;
    // Records each command key the window passes to the page, in arrival order, so a test can
    // compare the list with the keys it sent. Keys that the window does not turn into commands
    // never appear here.
    void OnKeyClicked(TFrameKeyTyp key) override { keys << key; }
    // The window asks this before it leaves the page or closes. Returning false makes it keep the
    // page and refuse, and tests switch that through allowLeave.
    bool DatenChangeCheck() override { return allowLeave; }
    QList<TFrameKeyTyp> keys;
    bool allowLeave = true;
};
} // namespace

// Every test starts from init(), which wipes the settings and data folders and resets the global
// state. Each start is therefore a first start unless the test writes files before it builds the
// window. cleanup() checks the message recorder after each test function and data row.
class TestMainWindow : public QObject {
    Q_OBJECT

    RecordingPresenter m_messages;

    // The database path the window uses under the default data folder. Tests create, encrypt,
    // damage or replace this file before constructing the window.
    QString dbFile() const { return DefaultDataDir() + "Konvix.dbs"; }
    // The settings file that start-up reads and that the window's destruction writes. Tests seed
    // it before start-up and read it back after the window's scope ends.
    QString iniFile() const { return SettingsFolderPath() + "Konvix.ini"; }

    // The messages shown; the ones every start may show on a test machine
    // (no printer, no help file) are allowed and not recorded.
    QStringList relevantMessages() const { return m_messages.Texts(); }

    // Prepares a database the way a later start would find it. It creates the tables and adds one
    // row per name with ids RB00000001, RB00000002 and so on. Example: {"Handel", "Dienst"} gives
    // Dienst the id RB00000002, which openingBook_switchesPageAndHeader expects after selecting
    // row 1.
    void makeDatabase(const QStringList& books)
    {
        QDir().mkpath(DefaultDataDir());
        Store().Open(dbFile());
        QVERIFY(CreateTables());
        // n is pre-incremented, so numbering starts at 1. arg pads it to eight digits with zeros,
        // so 2 becomes "00000002".
        int n = 0;
        for (const QString& b : books)
            Store().Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES (:Id, :Name, '2024')",
                         {{"Id", QStringLiteral("RB%1").arg(++n, 8, 10, QLatin1Char('0'))}, {"Name", b}});
        // Closed before returning, so callers can encrypt the file and the window's own start-up
        // does the opening.
        Store().Close();
    }

private slots:
    // Messages that any start may show on a test machine are allowed once for the whole run, so
    // relevantMessages() lists only what each test provokes.
    void initTestCase()
    {
        m_messages.Allow(NoPrinterMessageText());
        m_messages.Allow(QStringLiteral("Die Hilfedatei wurde nicht gefunden!"));
    }
    // A test fails here if one of the messages it expected was never shown.
    void cleanup() { QVERIFY(m_messages.VerifyDone()); }

    // Runs before every test. A plain file left at the settings folder path by
    // settingsFolderBlocked_isNotASecondInstance is deleted on its own, because the removal below
    // works on a directory.
    void init()
    {
        // A file left where the settings folder belongs (a test that failed).
        if (const QFileInfo blocker(QDir::cleanPath(SettingsFolderPath())); blocker.isFile())
            QFile::remove(blocker.filePath());
        QDir(SettingsFolderPath()).removeRecursively();
        QDir(DefaultDataDir()).removeRecursively();
        // Resets the global application state that an earlier window changed, such as waehrung,
        // CurrentBuchID and DBPassword.
        App() = AppState{};
        m_messages.ClearRecord();
        // No share connector by default. Only shareDataDirectory installs one.
        SetShareConnector(nullptr);
        // Default answers so that no test blocks on a modal window: the password prompt returns
        // empty and the protection dialog cancels. Tests replace them where they need another
        // answer.
        TForm_Konvix::PasswordPrompt() = [](QWidget*) { return QString(); };
        TForm_Konvix::ProtectionDialog() = [](QWidget*, const QString&) -> std::optional<QString> {
            return std::nullopt;
        };
        // The Buchen page is replaced by ProbePage so that page switching and key routing can be
        // observed. Two tests change this factory again inside the test.
        TPageRegistry::SetFactory(TPageKind::Buchen, [](QWidget* p) { return new ProbePage(p); });
    }

    void firstStart_createsEverythingAndShowsBookPage()
    {
        {
            // The window lives in this block. Its destruction at the closing brace runs the
            // shutdown, and the checks after the block read what that shutdown wrote.
            TForm_Konvix w;
            QVERIFY(w.Startup());
            w.show();
            // Startup alone creates the settings folder, the documents root and the database file;
            // show() is not needed for that.
            QVERIFY(QDir(SettingsFolderPath()).exists());
            QVERIFY(QDir(DocumentsRootPath()).exists());
            QVERIFY(QFileInfo::exists(dbFile()));
            QCOMPARE(w.windowTitle(), QStringLiteral("Zahlbord 3 (64-bit)"));
            QCOMPARE(w.HeaderText(), QStringLiteral("Kein Zahlbord geöffnet"));
            // With no book open, the book list page is the start page.
            QVERIFY(qobject_cast<TFrame_Verwaltung*>(w.ActiveFrame()));
            QCOMPARE(w.minimumSize(), QSize(900, 600));
            for (const char* t : {"tab_firmen", "tab_buecher", "tab_buchungen", "tab_ablage", "tab_listen", "tab_termine"})
                QVERIFY(Store().TableExists(QLatin1String(t)));
            QVERIFY(relevantMessages().isEmpty());

            // A page that needs a book is refused while none is open.
            TFrame* page = w.ActiveFrame();
            // The expected message is registered before the click that shows it, because the box
            // appears during click().
            m_messages.Expect(QStringLiteral("Bitte öffnen Sie zuerst ein Zahlbord!"));
            w.ToolButton("TB_Buchen")->click();
            QCOMPARE(relevantMessages(), QStringList{"Bitte öffnen Sie zuerst ein Zahlbord!"});
            QCOMPARE(w.ActiveFrame(), page);
            // Alt+D is the reports button, not the "&Datei" menu.
            QApplication::setActiveWindow(&w);
            // Alt keys are sent to QApplication::focusWidget(), which is set only once the window
            // is active. Without this wait, keyClick could receive a null widget.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // Drops the record of the previous box, so the next comparison sees only the box that
            // Alt+D shows.
            m_messages.ClearRecord();
            m_messages.Expect(QStringLiteral("Bitte öffnen Sie zuerst ein Zahlbord!"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
            QCOMPARE(relevantMessages(), QStringList{"Bitte öffnen Sie zuerst ein Zahlbord!"});
            // No menu was activated, so Alt+D went to the reports button and not to the menu bar.
            QVERIFY(!w.menuBar()->activeAction());
            QVERIFY(!w.ToolButton("TB_Buchen")->isChecked());
            // The button of the page already shown keeps that page.
            w.ToolButton("TB_Verwaltung")->click();
            QCOMPARE(w.ActiveFrame(), page);
            QVERIFY(w.ToolButton("TB_Verwaltung")->isChecked());
            // The export entry stays disabled while no book is open;
            // openingBook_switchesPageAndHeader checks that it turns on.
            QVERIFY(!w.MenuAction("mOptionen_Exportieren")->isEnabled());
        }
        // Destroying the window closed the store. The settings then hold the width 1000, the
        // default data path flag and the euro sign as currency.
        QVERIFY(!Store().IsOpen());
        TIniFile ini(iniFile());
        QCOMPARE(ini.ReadString("window", "width", ""), QStringLiteral("1000"));
        QCOMPARE(ini.ReadString("DBPATH", "Default", ""), QStringLiteral("1"));
        QCOMPARE(ini.ReadString("CONFIG", "Waehrung", ""), QStringLiteral("€"));
        // No password was ever set, so shutdown leaves the database unencrypted on disk.
        QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateUnencrypted));
    }

    // A negative left edge is clamped to 0 while the valid top of 40 is kept. A whitespace-only
    // currency counts as unset and falls back to the euro sign.
    void settings_negativePositionAndBlankCurrency()
    {
        QDir().mkpath(SettingsFolderPath());
        TIniFile ini(iniFile());
        ini.WriteInteger("WINDOW", "Left", -300);
        ini.WriteInteger("WINDOW", "Top", 40);
        ini.WriteString("CONFIG", "Waehrung", "  ");
        TForm_Konvix w;
        QVERIFY(w.Startup());
        QCOMPARE(w.x(), 0);
        QCOMPARE(w.y(), 40);
        QCOMPARE(App().waehrung, QStringLiteral("€"));
    }

    // The message shows the folder as the user wrote it, in one kind of
    // separator, with a final one.
    void shareDataDirectory_data()
    {
        // Each row gives the path as written in the settings, the answer the recorded box returns
        // and the path as the message must show it. Example: "\\server/share\buero" is shown as
        // "\\server\share\buero\".
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cancel, backslashes, final") << "\\\\server\\share\\buero\\" << int(TModalResult::mrCancel)
                                                    << "\\\\server\\share\\buero\\";
        QTest::newRow("cancel, backslashes") << "\\\\server\\share\\buero" << int(TModalResult::mrCancel)
                                             << "\\\\server\\share\\buero\\";
        QTest::newRow("cancel, mixed") << "\\\\server/share\\buero" << int(TModalResult::mrCancel)
                                       << "\\\\server\\share\\buero\\";
        QTest::newRow("ok, slashes") << "//server/share/buero" << int(TModalResult::mrOK) << "//server/share/buero/";
    }
    // The connector fails on every call, so start-up always ends. In every row, attempts must hold
    // exactly one entry in backslash form without a final separator, whatever form the settings
    // use. Example: the slash row's path is tried as "\\server\share\buero".
    void shareDataDirectory()
    {
        QFETCH(QString, path);
        QFETCH(int, answer);
        QFETCH(QString, shown);
        QDir().mkpath(SettingsFolderPath());
        TIniFile ini(iniFile());
        // Default set to false makes start-up use the Other path instead of the default data
        // folder.
        ini.WriteBool("DBPATH", "Default", false);
        ini.WriteString("DBPATH", "Other", path);
        QStringList attempts;
        SetShareConnector([&](const SharePath& s) {
            attempts << s.DisplayPath();
            return false;
        });
        // The message embeds the shown path in quotes, with CR LF pairs between its parts.
        QStringList expected {QStringLiteral("Verbindung zum Netzwerkordner konnte nicht hergestellt werden!\r\n\r\n\"")
                              + shown
                              + QStringLiteral("\"\r\n\r\nBitte prüfen Sie, ob das Netzwerk betriebsbereit ist und "
                                               "stellen Sie die Verbindung her.")};
        m_messages.Expect(expected.first(), TModalResult(answer));
        // Answering OK leads to a second error, because the data folder on the unreachable share
        // cannot be created. attempts still holds one entry, so OK does not retry the connection.
        if (TModalResult(answer) == TModalResult::mrOK) {
            expected << QStringLiteral("Verzeichnis für die Programmdaten konnte nicht angelegt werden!");
            m_messages.Expect(expected.last());
        }
        TForm_Konvix w;
        QVERIFY(!w.Startup());
        // The first box offers OK and Cancel, and each row answers one of them.
        QCOMPARE(m_messages.Messages().first().buttons, int(mbOK | mbCancel));
        QCOMPARE(attempts, QStringList{"\\\\server\\share\\buero"});
        QCOMPARE(relevantMessages(), expected);
        // Start-up ends before any database file is created in the default location.
        QVERIFY(!QFileInfo::exists(dbFile()));
    }

    void encryptedDatabase_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("message");
        // An empty entry stands for a cancelled prompt, which shows no message. A wrong password
        // shows the decryption error.
        QTest::newRow("cancelled") << "" << "";
        QTest::newRow("wrong password") << "falsch" << "Fehler beim Entschlüsseln der Datenbank!";
    }
    // Neither case may touch the encrypted file: its digest after the failed start must equal the
    // one taken before.
    void encryptedDatabase()
    {
        QFETCH(QString, entered);
        QFETCH(QString, message);
        makeDatabase({"Handel"});
        QVERIFY(DBEncrypt(dbFile(), "geheim"));
        const QByteArray before = fileHash(dbFile());
        // The prompt captures entered by reference. It runs inside Startup, while entered is still
        // in scope.
        TForm_Konvix::PasswordPrompt() = [&](QWidget*) { return entered; };
        if (!message.isEmpty())
            m_messages.Expect(message);
        {
            TForm_Konvix w;
            QVERIFY(!w.Startup());
        }
        QCOMPARE(relevantMessages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(fileHash(dbFile()), before);
    }

    // The typed password carries surrounding spaces and must be trimmed to "geheim" before it is
    // stored in App(). The file is plain while the window lives and encrypted again after its
    // destruction, with the Protected flag left set.
    void encryptedDatabase_rightPasswordOpensAndLocksAgain()
    {
        makeDatabase({"Handel"});
        QVERIFY(DBEncrypt(dbFile(), "geheim"));
        TForm_Konvix::PasswordPrompt() = [](QWidget*) { return QStringLiteral("  geheim "); };
        {
            TForm_Konvix w;
            QVERIFY(w.Startup());
            QCOMPARE(App().DBPassword, QStringLiteral("geheim"));
            // Plain on disk while the program runs.
            QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateUnencrypted));
            w.show();
            // The list shows the single book made above. The static_cast relies on the book list
            // being the start page.
            QCOMPARE(static_cast<TFrame_Verwaltung*>(w.ActiveFrame())->ListBox()->count(), 1);
        }
        QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateEncrypted));
        QVERIFY(TIniFile(iniFile()).ReadBool("SECURITY", "Protected", false));
        QVERIFY(relevantMessages().isEmpty());
    }

    // The settings carry a Protected flag while the database is plain, as a killed run leaves it.
    // Start-up then shows the warning and offers the protection dialog with an empty current
    // password. The answer " neu " is trimmed, and shutdown encrypts with "neu", which DBDecrypt
    // confirms.
    void abnormalEnd_isReportedAndAsksForPassword()
    {
        makeDatabase({"Handel"});
        QDir().mkpath(SettingsFolderPath());
        TIniFile(iniFile()).WriteBool("SECURITY", "Protected", true); // left by a run that was killed
        int dialogs = 0;
        TForm_Konvix::ProtectionDialog() = [&](QWidget*, const QString& current) -> std::optional<QString> {
            ++dialogs;
            // QCOMPARE returns from the enclosing function when it fails. The callback must return
            // a value, so the check is wrapped in an immediately called void lambda.
            [&] { QCOMPARE(current, QString()); }();
            return QStringLiteral(" neu ");
        };
        m_messages.ExpectContaining(QStringLiteral("Die Datenbank war beim letzten Programmende nicht"));
        {
            TForm_Konvix w;
            QVERIFY(w.Startup());
            QCOMPARE(dialogs, 1);
            QCOMPARE(relevantMessages().size(), 1);
            QVERIFY(relevantMessages().first().startsWith("Die Datenbank war beim letzten Programmende nicht"));
        }
        QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateEncrypted));
        QVERIFY(DBDecrypt(dbFile(), "neu"));
    }

    // Fills the database path with 8192 generated bytes, where byte i is (i * 131 + 7) % 256, so
    // byte 0 is 7 and byte 1 is 138. Start-up must fail with one error naming the file and must
    // leave the bytes as they were.
    void damagedDatabase_endsStartWithMessage()
    {
        QDir().mkpath(DefaultDataDir());
        QFile f(dbFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray junk(8192, 'x');
        for (int i = 0; i < junk.size(); ++i)
            junk[i] = char((i * 131 + 7) % 256);
        f.write(junk);
        f.close();
        const QByteArray before = fileHash(dbFile());
        // Only the start is matched, because the middle of the message varies. The fixed ending is
        // checked after start-up.
        m_messages.ExpectContaining(QStringLiteral("Folgender Fehler ist aufgetreten:\r\n\r\n") + dbFile() + "\r\n");
        {
            TForm_Konvix w;
            QVERIFY(!w.Startup());
        }
        const QStringList msgs = relevantMessages();
        QCOMPARE(msgs.size(), 1);
        QVERIFY(msgs.first().startsWith(QStringLiteral("Folgender Fehler ist aufgetreten:\r\n\r\n") + dbFile() + "\r\n"));
        QVERIFY(msgs.first().endsWith(QStringLiteral("\r\n\r\nBitte senden Sie die Fehlermeldung an den Softwarehersteller, "
                                                     "damit dieser eine Fehleranalyse durchzuführen kann.")));
        QCOMPARE(fileHash(dbFile()), before);
    }

    void openingBook_switchesPageAndHeader()
    {
        makeDatabase({"Handel", "Dienst"});
        TForm_Konvix w;
        QVERIFY(w.Startup());
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* page = static_cast<TFrame_Verwaltung*>(w.ActiveFrame());
        // Row 1 is the second book, Dienst, with the id RB00000002.
        page->ListBox()->setCurrentRow(1);
        page->ListBox()->setFocus();
        QTest::qWait(400); // the page enables "Öffnen" on its timer
        Keys::Send(page->ListBox(), Qt::Key_O, Qt::ControlModifier, QStringLiteral("\x0f"));
        // QTRY_VERIFY processes events until the probe page appears or its default timeout ends.
        QVERIFY(qobject_cast<TFrame_Verwaltung*>(w.ActiveFrame())); // deferred until the event is handled
        QTRY_VERIFY(dynamic_cast<ProbePage*>(w.ActiveFrame()));
        QCOMPARE(App().CurrentBuchID, QStringLiteral("RB00000002"));
        QCOMPARE(w.HeaderText(), QStringLiteral("Zahlbord: Dienst"));
        QVERIFY(w.ToolButton("TB_Buchen")->isChecked());
        QVERIFY(!w.ToolButton("TB_Verwaltung")->isChecked());
        // Opening a book turns on the export entry that was disabled without one.
        QVERIFY(w.MenuAction("mOptionen_Exportieren")->isEnabled());

        // Commands reach the active page; Ctrl+letters never reach a field.
        auto* probe = static_cast<ProbePage*>(w.ActiveFrame());
        // The edit is a child of the probe page, so it is deleted with the page.
        auto* edit = new QLineEdit(probe);
        edit->show();
        edit->setFocus();
        // Of the five keys, three must reach the page as commands: Ctrl+S as save, Delete as
        // delete and Return as enter. Ctrl+Shift+V and Ctrl+Escape give none. The edit must stay
        // empty, so the text sent with the Ctrl keys is never inserted.
        Keys::Send(edit, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
        Keys::Send(edit, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x16"));
        Keys::Send(edit, Qt::Key_Delete);
        Keys::Send(edit, Qt::Key_Return, Qt::NoModifier, "\r");
        Keys::Send(edit, Qt::Key_Escape, Qt::ControlModifier);
        QCOMPARE(probe->keys, (QList<TFrameKeyTyp>{fkSave, fkDelete, fkEnter}));
        QCOMPARE(edit->text(), QString());

        // A page that refuses to be left keeps the window open.
        probe->allowLeave = false;
        // close() returns false while the page refuses, and the window stays open. The second
        // close succeeds once the page allows it.
        QVERIFY(!w.close());
        probe->allowLeave = true;
        QVERIFY(w.close());
    }

    void helpTopic_followsActivePage()
    {
        // The help file must exist for the topic pages to be compared. A missing file fails with
        // the given reason rather than with a message box.
        TForm_Konvix w;
        QVERIFY(w.Startup());
        QVERIFY2(QFileInfo::exists(HelpFile()), "the help file is built next to the program");
        w.show();
        w.MenuAction("mHilfe_Themen")->trigger();
        QVERIFY(HelpWindow::Instance());
        // With the book list page active, the help entry opens topic 1002.
        QCOMPARE(HelpWindow::Instance()->Browser()->CurrentPage(), HelpTopicPage(1002));
        // Without an active page, the same entry falls back to topic 1000.
        w.FreeActiveFrame();
        w.MenuAction("mHilfe_Themen")->trigger();
        QCOMPARE(HelpWindow::Instance()->Browser()->CurrentPage(), HelpTopicPage(1000));
        // Checks that the two topics map to different pages, so the previous comparison really saw
        // the topic change.
        QVERIFY(HelpTopicPage(1000) != HelpTopicPage(1002));
        // The steps entry opens topic 1001 regardless of the page.
        w.MenuAction("mHilfe_Steps")->trigger();
        QCOMPARE(HelpWindow::Instance()->Browser()->CurrentPage(), HelpTopicPage(1001));
        // The help window is deleted so that later tests start without one.
        delete HelpWindow::Instance();
    }

    // ---- the book list starts with its line selected: keys work at once

    void singleBook_keysWorkAtOnce_data()
    {
        // Rows: Delete asks to delete the book and is answered No, while Return and Ctrl+O open
        // the only book. opens tells which outcome to check.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Entf") << int(Qt::Key_Delete) << int(Qt::NoModifier) << QString() << false;
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << QStringLiteral("\r") << true;
        QTest::newRow("Strg+O") << int(Qt::Key_O) << int(Qt::ControlModifier) << QStringLiteral("\x0f") << true;
    }
    // With a single book, its line is selected from the start. The key therefore acts without an
    // arrow key and without the 400 ms wait that openingBook_switchesPageAndHeader needs.
    void singleBook_keysWorkAtOnce()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, opens);
        makeDatabase({"Handel"});
        TForm_Konvix w;
        QVERIFY(w.Startup());
        w.show();
        auto* page = qobject_cast<TFrame_Verwaltung*>(w.ActiveFrame());
        QVERIFY(page);
        page->ListBox()->setFocus();
        // No arrow key and no timer first.
        if (!opens)
            m_messages.Expect(QStringLiteral("Sind Sie sicher, dass das Zahlbord \"Handel\" und alle enthaltenen "
                                             "Buchungen gelöscht werden sollen?"),
                              TModalResult::mrNo);
        // Key and modifiers travel as int in the data table and are converted back to Qt types
        // here.
        Keys::Send(page->ListBox(), key, Qt::KeyboardModifiers(modifiers), text);
        // For the Delete row this confirms that the confirmation box was shown. For the other rows
        // nothing was expected.
        QVERIFY(m_messages.VerifyDone());
        if (!opens) {
            // The confirmation defaults to No. Answering No keeps the book, the list and the page.
            QCOMPARE(m_messages.Last().defaultButton, int(mbNo));
            QCOMPARE(page->ListBox()->count(), 1);
            QCOMPARE(w.ActiveFrame(), page);
            return;
        }
        QTRY_VERIFY(dynamic_cast<ProbePage*>(w.ActiveFrame()));
        // The only book has the id RB00000001, and the header names it.
        QCOMPARE(App().CurrentBuchID, QStringLiteral("RB00000001"));
        QCOMPARE(w.HeaderText(), QStringLiteral("Zahlbord: Handel"));
    }

    // ---- menu "Stammdaten": F5 to F8 open the master data of the open book

    void masterDataMenu_opensDialogs_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("heading");
        QTest::newRow("F5") << "mStammdaten_Unternehmen" << int(Qt::Key_F5) << int(zb::TFirmaTyp::ftUnternehmen)
                            << "Angaben zum Unternehmen";
        QTest::newRow("F6") << "mStammdaten_Arbeitsamt" << int(Qt::Key_F6) << int(zb::TFirmaTyp::ftArbeitsamt)
                            << "Angaben zum Arbeitsamt";
        QTest::newRow("F7") << "mStammdaten_Finanzamt" << int(Qt::Key_F7) << int(zb::TFirmaTyp::ftFinanzamt)
                            << "Angaben zum Finanzamt";
        QTest::newRow("F8") << "mStammdaten_Steuerberater" << int(Qt::Key_F8)
                            << int(zb::TFirmaTyp::ftSteuerberater) << "Angaben zum Steuerberater";
    }
    void masterDataMenu_opensDialogs()
    {
        QFETCH(QString, action);
        QFETCH(int, key);
        QFETCH(int, kind);
        QFETCH(QString, heading);
        makeDatabase({"Handel", "Dienst"});
        TForm_Konvix w;
        QVERIFY(w.Startup());
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QAction* entry = w.MenuAction(action);
        QVERIFY(entry);
        QVERIFY(entry->isEnabled());
        // Each master data entry carries the function key of its row as its shortcut.
        QCOMPARE(entry->shortcut(), QKeySequence(key));

        // Without an open book the entry only says so.
        m_messages.Expect(QStringLiteral("Bitte öffnen Sie zuerst ein Zahlbord!"));
        // CurrentBuchID is empty after init(), so the entry only shows the hint box.
        entry->trigger();
        QVERIFY(m_messages.VerifyDone());

        // With the second book open, the key opens its dialog; saving links
        // the record to that book only.
        App().CurrentBuchID = QStringLiteral("RB00000002");
        QString shown;
        // The dialog runs modally, so its handling is queued before the key opens it, and the zero
        // timer fires inside the dialog's event loop. The handler reads the heading, enters a name
        // and clicks save. reject() ends the dialog only if saving left it open, so the test
        // cannot hang. With no dialog active it does nothing, and the heading check fails.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<TFirmaDialog*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            shown = dlg->Label_Titel->text();
            dlg->Edit_Name->setText(QStringLiteral("Über die Taste"));
            QTest::mouseClick(dlg->Button_Save, Qt::LeftButton);
            if (dlg->isVisible())
                dlg->reject();
        });
        // The function key goes to the focused widget, or to the window when nothing has focus.
        Keys::Shortcut(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key(key));
        QCOMPARE(shown, heading);
        zb::TFirmaRecord record;
        QString id;
        // The record is found for the second book and the row's kind. The first book has none,
        // which shows that saving linked the record to RB00000002 only.
        QVERIFY(zb::LoadFirma(QStringLiteral("RB00000002"), zb::TFirmaTyp(kind), record, id));
        QCOMPARE(record.Name, QStringLiteral("Über die Taste"));
        QVERIFY(!zb::LoadFirma(QStringLiteral("RB00000001"), zb::TFirmaTyp(kind), record, id));
    }

    // ---- F9: the settings dialog shows the stored unit; the window applies the choice

    void settingsMenu_appliesChosenUnit()
    {
        QDir().mkpath(SettingsFolderPath());
        // The stored unit CHF must be loaded into App() at start-up.
        TIniFile(iniFile()).WriteString("CONFIG", "Waehrung", "CHF");
        {
            TForm_Konvix w;
            QVERIFY(w.Startup());
            w.show();
            QCOMPARE(App().waehrung, QStringLiteral("CHF"));
            QString shown;
            // Queues a zero timer that acts inside the next config dialog: it records the unit
            // shown, selects pick, then saves or cancels. shown is captured by reference, but pick
            // and save are captured by value. The timer fires after answer has returned, when
            // references to its parameters would no longer be valid.
            auto answer = [&](const QString& pick, bool save) {
                QTimer::singleShot(0, [&shown, pick, save] {
                    auto* dlg = qobject_cast<TDLG_Config*>(QApplication::activeModalWidget());
                    if (!dlg)
                        return;
                    shown = dlg->ComboBox_Waehrung->currentText();
                    dlg->ComboBox_Waehrung->setCurrentIndex(dlg->ComboBox_Waehrung->findText(pick));
                    QTest::mouseClick(save ? dlg->Button_Save : dlg->Button_Cancel, Qt::LeftButton);
                    if (dlg->isVisible())
                        dlg->reject();
                });
            };
            QAction* entry = w.MenuAction("mOptionen_Einstellungen");
            QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F9));
            // First round: nkr is chosen and then cancelled, so the unit stays CHF.
            answer(QStringLiteral("nkr"), false);
            entry->trigger();
            QCOMPARE(shown, QStringLiteral("CHF"));
            QCOMPARE(App().waehrung, QStringLiteral("CHF"));   // cancelled
            // Second round: the dialog still opens on CHF, sfr is saved, and the window applies it
            // at once.
            answer(QStringLiteral("sfr"), true);
            entry->trigger();
            QCOMPARE(shown, QStringLiteral("CHF"));
            QCOMPARE(App().waehrung, QStringLiteral("sfr"));
        }
        // The chosen unit reaches the settings file once the window is destroyed.
        QCOMPARE(TIniFile(iniFile()).ReadString("CONFIG", "Waehrung", ""), QStringLiteral("sfr"));
    }

    // ---- captions (before the signal test: a signal ends every later run): no application name appended by the platform

    void captions_throughRealStartup()
    {
        // Runs the program's own application setup before the display name probe below.
        ConfigureApplication();
        // Qt appends the display name to every platform caption once one has
        // been set; unset, it follows the application name.
        const QString name = QCoreApplication::applicationName();
        // Renaming the application and reading the display name shows whether a display name was
        // set. If it follows the new name, none was set, so Qt appends nothing to captions. The
        // original name is restored before the comparison.
        QCoreApplication::setApplicationName(QStringLiteral("zb-probe"));
        const QString display = QGuiApplication::applicationDisplayName();
        QCoreApplication::setApplicationName(name);
        QCOMPARE(display, QStringLiteral("zb-probe"));

        QString title;
        bool closed = false;
        // RunProgram blocks in its own event loop, so the window is found by polling every 20 ms
        // for a visible main window. Once found, its title is read and the Buchen click shows the
        // no-book box. close() then ends the run. poll captures itself by reference in order to
        // reschedule.
        std::function<void()> poll = [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* w = qobject_cast<TForm_Konvix*>(top); w && w->isVisible()) {
                    title = w->windowTitle();
                    w->ToolButton("TB_Buchen")->click(); // no book open: information box
                    closed = w->close();
                    return;
                }
            QTimer::singleShot(20, poll);
        };
        QTimer::singleShot(0, poll);
        m_messages.Expect(QStringLiteral("Bitte öffnen Sie zuerst ein Zahlbord!"));
        // The full program run returns 0 once the window has closed.
        QCOMPARE(RunProgram(), 0);
        QVERIFY(closed);
        QCOMPARE(title, QStringLiteral("Zahlbord 3 (64-bit)"));
        // Searches the recorded boxes by text and checks that this one carries the caption
        // Informationen.
        const auto it = std::find_if(m_messages.Messages().cbegin(), m_messages.Messages().cend(),
                                     [](const MessageRequest& r) { return r.text == "Bitte öffnen Sie zuerst ein Zahlbord!"; });
        QVERIFY(it != m_messages.Messages().cend());
        QCOMPARE(it->caption, QStringLiteral("Informationen"));
    }

    // With the right password the file is plain while the program runs. A SIGTERM raised during
    // exec() must make the event loop return 0 through the installed handlers. The window's
    // destruction then encrypts the file again, and DBDecrypt confirms the password.
    void terminationSignal_runsShutdownAndLocksDatabase()
    {
        makeDatabase({"Handel"});
        QVERIFY(DBEncrypt(dbFile(), "geheim"));
        TForm_Konvix::PasswordPrompt() = [](QWidget*) { return QStringLiteral("geheim"); };
        InstallShutdownSignals();
        {
            TForm_Konvix w;
            QVERIFY(w.Startup());
            w.show();
            QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateUnencrypted));
            // Raised from a timer so that it arrives while exec() is running.
            QTimer::singleShot(50, [] { ::raise(SIGTERM); });
            QCOMPARE(QApplication::exec(), 0);
            QVERIFY(ShutdownRequested());
        }
        QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateEncrypted));
        QVERIFY(DBDecrypt(dbFile(), "geheim"));
    }

    void pageThatCannotBeCreated_isReported()
    {
        // A factory that returns null. CurrentBuchID is set by hand below, so the page is not
        // refused for a missing book first. ShowFrame must show the creation error as a plain box
        // and leave no active page and no checked button.
        TPageRegistry::SetFactory(TPageKind::Buchen, [](QWidget*) -> TFrame* { return nullptr; });
        makeDatabase({"Handel"});
        TForm_Konvix w;
        QVERIFY(w.Startup());
        w.show();
        App().CurrentBuchID = QStringLiteral("RB00000001");
        m_messages.Expect(QStringLiteral("Frame konnte nicht erzeugt werden!"));
        w.ShowFrame(TPageKind::Buchen);
        QCOMPARE(relevantMessages(), QStringList{"Frame konnte nicht erzeugt werden!"});
        QCOMPARE(m_messages.Last().kind, MessageRequest::Kind::PlainBox);
        QVERIFY(!w.ActiveFrame());
        QVERIFY(!w.ToolButton("TB_Buchen")->isChecked());
        QVERIFY(!w.ToolButton("TB_Verwaltung")->isChecked());
    }

    // ---- the page table drives the toolbar, Alt keys and states

    void pageTable_buildsToolbarAndKeys()
    {
        makeDatabase({"Handel"});
        TForm_Konvix w;
        QVERIFY(w.Startup());
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Each row of the page table must have a checkable toolbar button named after it, carrying
        // the row's caption as text and its hint as tooltip.
        for (const TPageInfo& row : TPageRegistry::Pages()) {
            QToolButton* b = w.ToolButton(row.ButtonName());
            QVERIFY2(b, qPrintable(row.ButtonName()));
            QCOMPARE(b->text(), row.caption);
            QCOMPARE(b->toolTip(), row.hint);
            QVERIFY(b->isCheckable());
        }
        QCOMPARE(w.ActivePageKind(), std::optional<TPageKind>(TPageKind::Verwaltung));
        // Open a book by hand; then Alt+B shows the page of that row at once.
        App().CurrentBuchID = QStringLiteral("RB00000001");
        // Press only: the focused list goes with its page.
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
        // The key press alone switched to the Buchen page and moved the checked state to its
        // button.
        QCOMPARE(w.ActivePageKind(), std::optional<TPageKind>(TPageKind::Buchen));
        QVERIFY(w.ToolButton("TB_Buchen")->isChecked());
        QVERIFY(!w.ToolButton("TB_Verwaltung")->isChecked());
        // Import is enabled on the Buchen page and disabled again after returning to the book
        // list.
        QVERIFY(w.MenuAction("mOptionen_Importieren")->isEnabled());
        // ProbePage sets neither value itself, yet the page reports topic 1003 and the object name
        // Frame_Buchen.
        QCOMPARE(w.ActiveFrame()->HelpTopic(), 1003);
        QCOMPARE(w.ActiveFrame()->objectName(), QStringLiteral("Frame_Buchen"));

        // Leaving a page asks it first; a refusal keeps it.
        auto* probe = static_cast<ProbePage*>(w.ActiveFrame());
        // While the page refuses, a click on another button keeps the probe page, and the button
        // states stay as they were.
        probe->allowLeave = false;
        w.ToolButton("TB_Verwaltung")->click();
        QCOMPARE(w.ActiveFrame(), probe);
        QVERIFY(w.ToolButton("TB_Buchen")->isChecked());
        QVERIFY(!w.ToolButton("TB_Verwaltung")->isChecked());
        probe->allowLeave = true;
        w.ToolButton("TB_Verwaltung")->click();
        QCOMPARE(w.ActivePageKind(), std::optional<TPageKind>(TPageKind::Verwaltung));
        QVERIFY(!w.MenuAction("mOptionen_Importieren")->isEnabled());
        // A row without page is refused with the creation message.
        const TPageFactory dateien = TPageRegistry::Find(TPageKind::Dateien)->factory;
        TPageRegistry::SetFactory(TPageKind::Dateien, {});
        m_messages.ClearRecord();
        m_messages.Expect(QStringLiteral("Frame konnte nicht erzeugt werden!"));
        w.ToolButton("TB_Dateien")->click();
        TPageRegistry::SetFactory(TPageKind::Dateien, dateien);
        QCOMPARE(relevantMessages(), QStringList{"Frame konnte nicht erzeugt werden!"});
        QVERIFY(!w.ActiveFrame());
        QVERIFY(!w.ToolButton("TB_Dateien")->isChecked());
    }

    // ---- the settings folder and the instance lock

    void settingsFolderBlocked_isNotASecondInstance()
    {
        // SettingsFolderPath ends with a separator. Chopping it gives the folder's own path, where
        // a plain file is created so the folder cannot be made. RunProgram must report that error
        // as an error box instead of a second instance, and stop before a database exists. The
        // next init() removes the file.
        QString folder = SettingsFolderPath();
        folder.chop(1);
        QDir().mkpath(QFileInfo(folder).path());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_messages.Expect(QStringLiteral("Verzeichnis für Einstellungen konnte nicht angelegt werden!"));
        QCOMPARE(RunProgram(), 0);
        QCOMPARE(relevantMessages(), QStringList{"Verzeichnis für Einstellungen konnte nicht angelegt werden!"});
        QCOMPARE(m_messages.Last().type, TMsgDlgType::mtError);
        QVERIFY(!QFileInfo::exists(dbFile()));
    }

    void secondInstance_isRefusedWithPlainBox()
    {
        // Holds the instance lock as another running copy would. RunProgram must then refuse with
        // a plain box carrying the shown caption, return 0 and create no database.
        SingleInstanceLock first(InstanceLockPath());
        QVERIFY(first.TryAcquire());
        m_messages.Expect(QStringLiteral("Das Programm wurde bereits gestartet!"));
        QCOMPARE(RunProgram(), 0);
        QCOMPARE(relevantMessages(), QStringList{"Das Programm wurde bereits gestartet!"});
        QCOMPARE(m_messages.Last().kind, MessageRequest::Kind::PlainBox);
        QCOMPARE(m_messages.Last().caption, QStringLiteral("QVT Zahlbord"));
        QVERIFY(!QFileInfo::exists(dbFile()));
    }

    // ---- the Protected flag

    void protectionFlag_writtenAsSoonAsDecrypted()
    {
        // An encrypted database without a Protected flag in the settings. The flag must be written
        // right after Startup, before any shutdown runs.
        makeDatabase({"Handel"});
        QVERIFY(DBEncrypt(dbFile(), "geheim"));   // e.g. restored: no flag in the settings
        TForm_Konvix::PasswordPrompt() = [](QWidget*) { return QStringLiteral("geheim"); };
        TForm_Konvix w;
        QVERIFY(w.Startup());
        // Should the run end now without its shutdown, the next start knows.
        QVERIFY(TIniFile(iniFile()).ReadBool("SECURITY", "Protected", false));
    }

    void protectionFlag_keptWhenStartEnds_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::newRow("cancelled") << "";
        QTest::newRow("wrong password") << "falsch";
    }
    // Both a cancelled prompt and a wrong password end the start. The flag must remain set and the
    // file must stay encrypted.
    void protectionFlag_keptWhenStartEnds()
    {
        QFETCH(QString, entered);
        makeDatabase({"Handel"});
        QVERIFY(DBEncrypt(dbFile(), "geheim"));
        QDir().mkpath(SettingsFolderPath());
        TIniFile(iniFile()).WriteBool("SECURITY", "Protected", true);
        // Only the wrong password shows the decryption error. An empty answer counts as cancelled
        // and shows nothing.
        TForm_Konvix::PasswordPrompt() = [&](QWidget*) { return entered; };
        if (!entered.isEmpty())
            m_messages.Expect(QStringLiteral("Fehler beim Entschlüsseln der Datenbank!"));
        {
            TForm_Konvix w;
            QVERIFY(!w.Startup());
        }
        QVERIFY(TIniFile(iniFile()).ReadBool("SECURITY", "Protected", false));
        QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateEncrypted));
    }

    // First start: the dialog is cancelled, start-up still succeeds and the flag remains, so the
    // warning repeats. Second start: an empty string confirms no password, which clears the flag
    // and leaves the database plain. Third start: no dialog and no message.
    void abnormalEnd_warnsUntilTheUserChose()
    {
        makeDatabase({"Handel"});
        QDir().mkpath(SettingsFolderPath());
        TIniFile(iniFile()).WriteBool("SECURITY", "Protected", true);
        int dialogs = 0;
        // Empty optional first. Assigning QString() later changes what the captured callback
        // returns.
        std::optional<QString> answer; // cancelled first
        TForm_Konvix::ProtectionDialog() = [&](QWidget*, const QString&) {
            ++dialogs;
            return answer;
        };
        m_messages.ExpectContaining(QStringLiteral("Die Datenbank war beim letzten Programmende nicht"));
        {
            TForm_Konvix w;
            QVERIFY(w.Startup());
        }
        QCOMPARE(dialogs, 1);
        QVERIFY(TIniFile(iniFile()).ReadBool("SECURITY", "Protected", false));
        // Next start: the same warning; now the user confirms empty fields.
        m_messages.ClearRecord();
        answer = QString();
        m_messages.ExpectContaining(QStringLiteral("Die Datenbank war beim letzten Programmende nicht"));
        {
            TForm_Konvix w;
            QVERIFY(w.Startup());
        }
        QCOMPARE(dialogs, 2);
        QCOMPARE(relevantMessages().size(), 1);
        QVERIFY(!TIniFile(iniFile()).ReadBool("SECURITY", "Protected", true));
        QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateUnencrypted));
        // And no warning after that.
        m_messages.ClearRecord();
        {
            TForm_Konvix w;
            QVERIFY(w.Startup());
        }
        QCOMPARE(dialogs, 2);
        QVERIFY(relevantMessages().isEmpty());
    }

    // ---- window bounds from the settings file

    void windowBounds_clampedToScreen_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // The huge row uses the largest int for all four values. Each row must still give a window
        // inside the available screen with its minimum size kept.
        QTest::newRow("huge") << 2147483647 << 2147483647 << 2147483647 << 2147483647;
        QTest::newRow("off to the right") << 5000 << 3000 << 1000 << 710;
        QTest::newRow("too wide") << 100 << 50 << 4000 << 710;
    }
    void windowBounds_clampedToScreen()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        QDir().mkpath(SettingsFolderPath());
        {
            TIniFile ini(iniFile());
            ini.WriteInteger("WINDOW", "Left", left);
            ini.WriteInteger("WINDOW", "Top", top);
            ini.WriteInteger("WINDOW", "Width", width);
            ini.WriteInteger("WINDOW", "Height", height);
        }
        // The available area of the screen configured in main.
        const QRect screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
        {
            TForm_Konvix w;
            QVERIFY(w.Startup());
            QVERIFY2(screen.contains(w.geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(w.x()).arg(w.y())
                                                                   .arg(w.width()).arg(w.height())));
            // The minimum of 900 by 600 holds even when the stored size is clamped.
            QVERIFY(w.width() >= 900 && w.height() >= 600);
        }
        TIniFile ini(iniFile());
        // What the window's destruction writes back must fit the screen as well: the width, and
        // the left edge plus the width, stay within the right edge.
        QVERIFY(ini.ReadInteger("WINDOW", "Width", 0) <= screen.width());
        QVERIFY(ini.ReadInteger("WINDOW", "Left", -1) + ini.ReadInteger("WINDOW", "Width", 0)
                <= screen.x() + screen.width());
    }

    // ---- something other than a file at the database path

    void namedPipeAtDatabasePath_isRefusedAtOnce()
    {
        QDir().mkpath(DefaultDataDir());
        m_messages.Expect(zb::NotARegularFileMessage(dbFile()));
        // A named pipe in place of the database file. Opening it for reading would block until a
        // writer appears.
        QVERIFY(::mkfifo(QFile::encodeName(dbFile()).constData(), 0600) == 0);
        // Should start-up open the pipe, it would wait for a writer for ever:
        // this one comes after five seconds and the test fails.
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        std::atomic<bool> rescued {false};
        // wait_for with a predicate returns true as soon as done is set, so in the normal case the
        // watchdog ends at once.
        std::thread watchdog([&] {
            std::unique_lock lock(m);
            if (cv.wait_for(lock, std::chrono::seconds(5), [&] { return done; }))
                return;
            rescued = true;
            // Up to 50 tries, 100 ms apart, for as long as the main thread has not set done.
            for (int i = 0; i < 50 && !done; ++i) {
                // The lock is released around open and sleep so that the main thread can take m
                // and set done.
                lock.unlock();
                // With O_NONBLOCK, opening for writing does not wait itself; it fails while no
                // reader holds the pipe open, so the loop retries.
                const int fd = ::open(QFile::encodeName(dbFile()).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                lock.lock();
            }
        });
        {
            TForm_Konvix w;
            const bool started = w.Startup();
            {
                // done is set under the mutex before the notification, so the watchdog cannot miss
                // it between checking the predicate and waiting.
                std::lock_guard lock(m);
                done = true;
            }
            cv.notify_all();
            QVERIFY(!started);
        } // the shutdown must not open it either
        watchdog.join();
        // rescued stays false only if neither start-up nor shutdown blocked on the pipe.
        QVERIFY(!rescued);
        QVERIFY(m_messages.VerifyDone());
        QCOMPARE(relevantMessages(), QStringList{zb::NotARegularFileMessage(dbFile())});
        QVERIFY(relevantMessages().first().startsWith("Die Datenbankdatei ist keine reguläre Datei:\r\n\r\n"));
        // Removes the pipe created above.
        QFile::remove(dbFile());
    }
};

// The offscreen platform's screen is 800 pixels wide by default, less than
// the window's minimum width: give the tests a desktop-sized screen.
int main(int argc, char** argv)
{
    PrivateHome home;
    // The screen configuration is written into the folder given by the private home set up here.
    const QString config = home.root() + QStringLiteral("/screen.json");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    // One screen of 1920 by 1080 at 96 dpi with a device pixel ratio of 1.
    f.write(R"({"screens": [{"name": "Test", "x": 0, "y": 0, "width": 1920, "height": 1080,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    // The platform is chosen when QApplication is constructed, so the variable must be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    TestMainWindow tc;
    // qExec runs the private slots in declaration order, which puts the captions test before the
    // signal test.
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_mainwindow.moc"
