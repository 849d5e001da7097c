// Start-up helpers: share paths, the single-instance lock, window bounds in
// the settings file, and the start-up and shutdown sequence run without any
// window.

#include "TestMain.h"

#include "core/IniFile.h"
#include "core/MainSettings.h"
#include "core/NetworkShare.h"
#include "core/SingleInstance.h"
#include "core/AppState.h"
#include "core/Folders.h"
#include "core/Session.h"
#include "core/store/SqliteDb.h"

#include <QTemporaryDir>

using namespace zb;

namespace {
// Stands in for the main window; records what the session asked of it.
class FakeUi : public zb::SessionUi {
public:
    QString AskPassword() override { return password; }
    std::optional<QString> ChooseProtection(const QString&) override { return std::nullopt; }
    void UseHelpFile(const QString& path) override { calls << "help " + QFileInfo(path).fileName(); }
    zb::ScreenInfo Screen() const override { return {QSize(1920, 1080), QRect(0, 0, 1920, 1040)}; }
    zb::PrinterList Printers() const override { return {{"A", "B"}, "B"}; }
    void ApplyWindowBounds(const WindowBounds& b) override
    {
        applied = b;
        calls << "bounds";
    }
    WindowBounds CurrentWindowBounds() const override { return {false, 30, 40, 1100, 720}; }
    void ReleasePages() override { calls << "release"; }
    void ShowError(const QString& text) override { shown << text; }
    void ShowInfo(const QString& text) override { shown << text; }
    bool AskContinueWithoutShare(const QString& text) override
    {
        shown << text;
        return false;
    }
    QStringList shown;

    QString password;
    WindowBounds applied;
    QStringList calls;
};
} // namespace

class TestShell : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void sharePaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("rest");
        QTest::newRow("backslashes, final") << "\\\\nas\\daten\\Buero\\Zahlbord\\" << "nas" << "daten" << "Buero/Zahlbord";
        QTest::newRow("backslashes") << "\\\\nas\\daten" << "nas" << "daten" << "";
        QTest::newRow("slashes") << "//nas/daten/x/" << "nas" << "daten" << "x";
        QTest::newRow("local path") << "/home/x/daten" << "" << "" << "";
        QTest::newRow("server only") << "\\\\nas\\" << "" << "" << "";
        QTest::newRow("option-like server") << "//-o/daten" << "" << "" << "";
        QTest::newRow("parent folder") << "//nas/daten/../../etc" << "" << "" << "";
    }
    void sharePaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, server);
        QFETCH(QString, share);
        QFETCH(QString, rest);
        const SharePath s = ParseSharePath(path);
        QCOMPARE(s.isValid(), !server.isEmpty());
        QCOMPARE(s.server, server);
        QCOMPARE(s.share, share);
        QCOMPARE(s.rest, rest);
        if (s.isValid()) {
            QCOMPARE(s.url(), QStringLiteral("smb://%1/%2").arg(server, share));
            QVERIFY(ShareLocalPath(s).endsWith(QStringLiteral("gvfs/smb-share:server=nas,share=daten/")
                                               + (rest.isEmpty() ? QString() : rest + "/")));
        }
    }

    void singleInstance_secondIsRefused()
    {
        const QString path = m_dir.filePath("a.lock");
        SingleInstanceLock first(path);
        QVERIFY(first.TryAcquire());
        SingleInstanceLock second(path);
        QVERIFY(!second.TryAcquire());
        QVERIFY(!second.IsHeld());
        QVERIFY(second.HeldByOther());
        QCOMPARE(second.RefusalText(), QStringLiteral("Das Programm wurde bereits gestartet!"));
        // Released, the lock can be taken by the next program.
        first.Release();
        QVERIFY(second.TryAcquire());
    }

    // A lock that cannot be made because its folder cannot be is not a
    // second instance.
    void singleInstance_folderBlocked()
    {
        QFile blocker(m_dir.filePath("blocked"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SingleInstanceLock lock(m_dir.filePath("blocked/x.lock"));
        QVERIFY(!lock.TryAcquire());
        QVERIFY(!lock.HeldByOther());
        QCOMPARE(lock.RefusalText(), QStringLiteral("Verzeichnis für Einstellungen konnte nicht angelegt werden!"));
    }

    void shareFolderAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("backslashes") << "\\\\nas\\daten\\Buero" << "\\\\nas\\daten\\Buero\\";
        QTest::newRow("backslashes, final") << "\\\\nas\\daten\\" << "\\\\nas\\daten\\";
        QTest::newRow("mixed") << "\\\\nas/daten/Buero" << "\\\\nas\\daten\\Buero\\";
        QTest::newRow("slashes") << "//nas/daten/Buero" << "//nas/daten/Buero/";
        QTest::newRow("slashes with backslash") << "//nas/daten\\Buero/" << "//nas/daten/Buero/";
    }
    void shareFolderAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(ShareFolderAsTyped(typed), shown);
    }

    void clampWindowBounds_data()
    {
        QTest::addColumn<QList<int>>("stored");     // left, top, width, height
        QTest::addColumn<QList<int>>("expected");
        const int big = 2147483647;
        QTest::newRow("inside stays") << QList<int>{10, 50, 1000, 710} << QList<int>{10, 50, 1000, 710};
        QTest::newRow("largest values") << QList<int>{big, big, big, big} << QList<int>{0, 40, 1920, 1000};
        QTest::newRow("off to the right") << QList<int>{1500, 900, 1000, 710} << QList<int>{920, 330, 1000, 710};
        QTest::newRow("above the panel") << QList<int>{0, 10, 800, 600} << QList<int>{0, 40, 800, 600};
        QTest::newRow("zero size") << QList<int>{100, 100, 0, 0} << QList<int>{100, 100, 1, 1};
    }
    void clampWindowBounds()
    {
        QFETCH(QList<int>, stored);
        QFETCH(QList<int>, expected);
        // A screen with a 40 pixel panel at the top.
        const QRect available(0, 40, 1920, 1000);
        const WindowBounds c = ClampWindowBounds({true, stored[0], stored[1], stored[2], stored[3]}, available);
        QCOMPARE((QList<int>{c.left, c.top, c.width, c.height}), expected);
        QVERIFY(c.maximized);
    }

    // The sequence needs no window: a first start with a stand-in for the
    // main window makes the folders and the database, and the shutdown
    // releases the pages before it writes the window's place.
    void session_runsWithoutWindow()
    {
        App() = AppState{};
        FakeUi ui;
        {
            zb::Session session(ui);
            QVERIFY(session.Startup());
            QVERIFY(session.IsStarted());
            QVERIFY(Store().IsOpen());
            QVERIFY(QFileInfo::exists(App().dbFile));
            QVERIFY(QDir(App().documentsRoot).exists());
            QCOMPARE(App().printerIndex, 1);
            QCOMPARE(ui.applied.left, 1920 / 2 - 500);
            QCOMPARE(ui.applied.width, 1000);
        }
        QVERIFY(!Store().IsOpen());
        QCOMPARE(ui.calls, (QStringList{"help Konvix.chm", "bounds", "release"}));
        QCOMPARE(ui.shown, QStringList());
        TIniFile ini(SettingsFolderPath() + "Konvix.ini");
        QCOMPARE(ini.ReadInteger("WINDOW", "Width", 0), 1100);
        QCOMPARE(ini.ReadInteger("WINDOW", "Top", 0), 40);
        QVERIFY(!ini.ReadBool("SECURITY", "Protected", true));
    }

    // A run killed while it decrypted leaves a plaintext copy beside the
    // database; the next start removes it before it opens the database.
    void session_removesStaleDecryptionCopy()
    {
        App() = AppState{};
        const QString dataDir = DataDirFor(true, QString());
        QVERIFY(QDir().mkpath(dataDir));
        const QString stale = dataDir + ".Konvix.dbs.zbcrypt-tmp";
        QFile f(stale);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("plaintext left by a killed run");
        f.close();
        FakeUi ui;
        zb::Session session(ui);
        QVERIFY(session.Startup());
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(QFileInfo::exists(dataDir + "Konvix.dbs"));
    }

    void singleInstance_staleLockIsTakenOver()
    {
        const QString path = m_dir.filePath("b.lock");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Left by a process that no longer exists.
        f.write(QByteArray::number(4194303) + "\nzahlbord\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        f.close();
        SingleInstanceLock lock(path);
        QVERIFY(lock.TryAcquire());
    }

    void windowBounds_maximisedKeepsLastNormalBounds()
    {
        TIniFile ini(m_dir.filePath("w.ini"));
        WriteWindowBounds(ini, "WINDOW", {false, 10, 20, 1100, 800});
        WriteWindowBounds(ini, "WINDOW", {true, 0, 0, 1920, 1080});
        const WindowBounds b = ReadWindowBounds(ini, "WINDOW", DefaultMainWindowBounds({1920, 1080}));
        QVERIFY(b.maximized);
        QCOMPARE(b.left, 10);
        QCOMPARE(b.width, 1100);
        QCOMPARE(b.height, 800);
        const WindowBounds d = ReadWindowBounds(TIniFile(m_dir.filePath("none.ini")), "WINDOW",
                                                DefaultMainWindowBounds({1920, 1080}));
        QCOMPARE(d.left, 460);
        QCOMPARE(d.top, 185);
        QCOMPARE(d.width, 1000);
        QCOMPARE(d.height, 710);
        QVERIFY(!d.maximized);
    }
};

ZB_CORE_TEST_MAIN(TestShell)
#include "tst_shell.moc"
