// The main window: start-up steps and their failures, shutdown, settings,
// page switching, opening a book and key routing.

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

#include <QAction>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QMenuBar>
#include <QListWidget>
#include <QToolButton>
#include <csignal>

namespace {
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
    void OnKeyClicked(TFrameKeyTyp key) override { keys << key; }
    int HelpTopic() const override { return 1003; }
    bool DatenChangeCheck() override { return allowLeave; }
    QList<TFrameKeyTyp> keys;
    bool allowLeave = true;
};

void sendKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    RecordingPresenter m_messages;

    QString dbFile() const { return DefaultDataDir() + "Konvix.dbs"; }
    QString iniFile() const { return SettingsFolderPath() + "Konvix.ini"; }

    // Messages other than the ones every start may show on a test machine.
    QStringList relevantMessages() const
    {
        QStringList out;
        for (const QString& t : m_messages.texts())
            if (t != NoPrinterMessageText() && t != QStringLiteral("Die Hilfedatei wurde nicht gefunden!"))
                out << t;
        return out;
    }

    void makeDatabase(const QStringList& books)
    {
        QDir().mkpath(DefaultDataDir());
        Store().Open(dbFile());
        QVERIFY(CreateTables());
        int n = 0;
        for (const QString& b : books)
            Store().Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES (:Id, :Name, '2024')",
                         {{"Id", QStringLiteral("RB%1").arg(++n, 8, 10, QLatin1Char('0'))}, {"Name", b}});
        Store().Close();
    }

private slots:
    void init()
    {
        QDir(SettingsFolderPath()).removeRecursively();
        QDir(DefaultDataDir()).removeRecursively();
        App() = AppState{};
        m_messages.clear();
        m_messages.answers.clear();
        SetShareConnector(nullptr);
        TForm_Konvix::PasswordPrompt() = [](QWidget*) { return QString(); };
        TForm_Konvix::ProtectionDialog() = [](QWidget*) {};
        TForm_Konvix::RegisterPage(TPageKind::Buchen, [](QWidget* p) { return new ProbePage(p); });
    }

    void firstStart_createsEverythingAndShowsBookPage()
    {
        {
            TForm_Konvix w;
            QVERIFY(w.Startup());
            w.show();
            QVERIFY(QDir(SettingsFolderPath()).exists());
            QVERIFY(QDir(DocumentsRootPath()).exists());
            QVERIFY(QFileInfo::exists(dbFile()));
            QCOMPARE(w.windowTitle(), QStringLiteral("Zahlbord 3 (64-bit)"));
            QCOMPARE(w.HeaderText(), QStringLiteral("Kein Zahlbord geöffnet"));
            QVERIFY(qobject_cast<TFrame_Verwaltung*>(w.ActiveFrame()));
            QCOMPARE(w.minimumSize(), QSize(900, 600));
            for (const char* t : {"tab_firmen", "tab_buecher", "tab_buchungen", "tab_ablage", "tab_listen", "tab_termine"})
                QVERIFY(Store().TableExists(QLatin1String(t)));
            QVERIFY(relevantMessages().isEmpty());

            // A page that needs a book is refused while none is open.
            TFrame* page = w.ActiveFrame();
            w.ToolButton("TB_Buchen")->click();
            QCOMPARE(relevantMessages(), QStringList{"Bitte öffnen Sie zuerst ein Zahlbord!"});
            QCOMPARE(w.ActiveFrame(), page);
            // Alt+D is the reports button, not the "&Datei" menu.
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            m_messages.clear();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
            QCOMPARE(relevantMessages(), QStringList{"Bitte öffnen Sie zuerst ein Zahlbord!"});
            QVERIFY(!w.menuBar()->activeAction());
            // The button of the page already shown keeps that page.
            w.ToolButton("TB_Verwaltung")->click();
            QCOMPARE(w.ActiveFrame(), page);
            w.UpdateStates();
            QVERIFY(w.ToolButton("TB_Verwaltung")->isChecked());
            QVERIFY(!w.MenuAction("mOptionen_Exportieren")->isEnabled());
        }
        QVERIFY(!Store().IsOpen());
        TIniFile ini(iniFile());
        QCOMPARE(ini.ReadString("window", "width", ""), QStringLiteral("1000"));
        QCOMPARE(ini.ReadString("DBPATH", "Default", ""), QStringLiteral("1"));
        QCOMPARE(ini.ReadString("CONFIG", "Waehrung", ""), QStringLiteral("€"));
        QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateUnencrypted));
    }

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

    void shareDataDirectory_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel, backslashes") << "\\\\server\\share\\buero\\" << int(TModalResult::mrCancel);
        QTest::newRow("ok, slashes") << "//server/share/buero" << int(TModalResult::mrOK);
    }
    void shareDataDirectory()
    {
        QFETCH(QString, path);
        QFETCH(int, answer);
        QDir().mkpath(SettingsFolderPath());
        TIniFile ini(iniFile());
        ini.WriteBool("DBPATH", "Default", false);
        ini.WriteString("DBPATH", "Other", path);
        QStringList attempts;
        SetShareConnector([&](const SharePath& s) {
            attempts << s.displayPath();
            return false;
        });
        m_messages.onMessage = [&](const MessageRequest& r) {
            if (r.buttons == (mbOK | mbCancel))
                m_messages.answers.enqueue(TModalResult(answer));
        };
        TForm_Konvix w;
        QVERIFY(!w.Startup());
        m_messages.onMessage = nullptr;
        QCOMPARE(attempts, QStringList{"\\\\server\\share\\buero"});
        QStringList expected {QStringLiteral("Verbindung zum Netzwerkordner konnte nicht hergestellt werden!\r\n\r\n\"")
                              + (path.endsWith('/') || path.endsWith('\\') ? path : path + "/")
                              + QStringLiteral("\"\r\n\r\nBitte prüfen Sie, ob das Netzwerk betriebsbereit ist und "
                                               "stellen Sie die Verbindung her.")};
        if (TModalResult(answer) == TModalResult::mrOK)
            expected << QStringLiteral("Verzeichnis für die Programmdaten konnte nicht angelegt werden!");
        QCOMPARE(relevantMessages(), expected);
        QVERIFY(!QFileInfo::exists(dbFile()));
    }

    void encryptedDatabase_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << "" << "";
        QTest::newRow("wrong password") << "falsch" << "Fehler beim Entschlüsseln der Datenbank!";
    }
    void encryptedDatabase()
    {
        QFETCH(QString, entered);
        QFETCH(QString, message);
        makeDatabase({"Handel"});
        QVERIFY(DBEncrypt(dbFile(), "geheim"));
        const QByteArray before = fileHash(dbFile());
        TForm_Konvix::PasswordPrompt() = [&](QWidget*) { return entered; };
        {
            TForm_Konvix w;
            QVERIFY(!w.Startup());
        }
        QCOMPARE(relevantMessages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(fileHash(dbFile()), before);
    }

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
            QCOMPARE(static_cast<TFrame_Verwaltung*>(w.ActiveFrame())->ListBox()->count(), 1);
        }
        QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateEncrypted));
        QVERIFY(TIniFile(iniFile()).ReadBool("SECURITY", "Protected", false));
        QVERIFY(relevantMessages().isEmpty());
    }

    void abnormalEnd_isReportedAndAsksForPassword()
    {
        makeDatabase({"Handel"});
        QDir().mkpath(SettingsFolderPath());
        TIniFile(iniFile()).WriteBool("SECURITY", "Protected", true); // left by a run that was killed
        int dialogs = 0;
        TForm_Konvix::ProtectionDialog() = [&](QWidget*) {
            ++dialogs;
            App().DBPassword = QStringLiteral("neu");
        };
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
        page->ListBox()->setCurrentRow(1);
        page->ListBox()->setFocus();
        QTest::qWait(400); // the page enables "Öffnen" on its timer
        sendKey(page->ListBox(), Qt::Key_O, Qt::ControlModifier, QStringLiteral("\x0f"));
        QVERIFY(qobject_cast<TFrame_Verwaltung*>(w.ActiveFrame())); // deferred until the event is handled
        QTRY_VERIFY(dynamic_cast<ProbePage*>(w.ActiveFrame()));
        QCOMPARE(App().CurrentBuchID, QStringLiteral("RB00000002"));
        QCOMPARE(w.HeaderText(), QStringLiteral("Zahlbord: Dienst"));
        w.UpdateStates();
        QVERIFY(w.ToolButton("TB_Buchen")->isChecked());
        QVERIFY(w.MenuAction("mOptionen_Exportieren")->isEnabled());

        // Commands reach the active page; Ctrl+letters never reach a field.
        auto* probe = static_cast<ProbePage*>(w.ActiveFrame());
        auto* edit = new QLineEdit(probe);
        edit->show();
        edit->setFocus();
        sendKey(edit, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
        sendKey(edit, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x16"));
        sendKey(edit, Qt::Key_Delete);
        sendKey(edit, Qt::Key_Return, Qt::NoModifier, "\r");
        sendKey(edit, Qt::Key_Escape, Qt::ControlModifier);
        QCOMPARE(probe->keys, (QList<TFrameKeyTyp>{fkSave, fkDelete, fkEnter}));
        QCOMPARE(edit->text(), QString());

        // A page that refuses to be left keeps the window open.
        probe->allowLeave = false;
        QVERIFY(!w.close());
        probe->allowLeave = true;
        QVERIFY(w.close());
    }

    void helpTopic_followsActivePage()
    {
        TForm_Konvix w;
        QVERIFY(w.Startup());
        QVERIFY2(QFileInfo::exists(HelpFile()), "the help file is built next to the program");
        w.show();
        w.MenuAction("mHilfe_Themen")->trigger();
        QVERIFY(HelpWindow::instance());
        QCOMPARE(HelpWindow::instance()->browser()->currentPage(), HelpTopicPage(1002));
        w.FreeActiveFrame();
        w.MenuAction("mHilfe_Themen")->trigger();
        QCOMPARE(HelpWindow::instance()->browser()->currentPage(), HelpTopicPage(1000));
        QVERIFY(HelpTopicPage(1000) != HelpTopicPage(1002));
        w.MenuAction("mHilfe_Steps")->trigger();
        QCOMPARE(HelpWindow::instance()->browser()->currentPage(), HelpTopicPage(1001));
        delete HelpWindow::instance();
    }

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
            QTimer::singleShot(50, [] { ::raise(SIGTERM); });
            QCOMPARE(QApplication::exec(), 0);
            QVERIFY(ShutdownRequested());
        }
        QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateEncrypted));
        QVERIFY(DBDecrypt(dbFile(), "geheim"));
    }

    void pageThatCannotBeCreated_isReported()
    {
        TForm_Konvix::RegisterPage(TPageKind::Buchen, [](QWidget*) -> TFrame* { return nullptr; });
        makeDatabase({"Handel"});
        TForm_Konvix w;
        QVERIFY(w.Startup());
        w.show();
        App().CurrentBuchID = QStringLiteral("RB00000001");
        w.ShowFrame(TPageKind::Buchen);
        QCOMPARE(relevantMessages(), QStringList{"Frame konnte nicht erzeugt werden!"});
        QCOMPARE(m_messages.messages.last().kind, MessageRequest::Kind::PlainBox);
        QVERIFY(!w.ActiveFrame());
    }
};

ZB_GUI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
