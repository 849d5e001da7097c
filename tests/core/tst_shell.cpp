// Start-up helpers: share paths, the single-instance lock, window bounds in
// the settings file, the start-up and shutdown sequence run without any
// window, and the lock beside the database it holds meanwhile.

#include "TestMain.h"

#include "core/IniFile.h"
#include "core/MainSettings.h"
#include "core/NetworkShare.h"
#include "core/SingleInstance.h"
#include "core/AppState.h"
#include "core/Folders.h"
#include "core/DataPlaces.h"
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
    bool ConfirmLockTakeOver(const QString& question) override
    {
        questions << question;
        return takeOver;
    }
    void ShowError(const QString& text) override { shown << text; }
    void ShowInfo(const QString& text) override { shown << text; }
    bool AskContinueWithoutShare(const QString& text) override
    {
        shown << text;
        return false;
    }
    QStringList shown;

    QString password;
    bool takeOver = false;
    QStringList questions;
    WindowBounds applied;
    QStringList calls;
};
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString firstLine(const QString& path)
{
    return QString::fromLatin1(readAll(path)).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Field 22 of /proc/self/stat: when this process started.
QString ownStart()
{
    const QString stat = firstLine("/proc/self/stat");
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(19);
}

// A lock file as a program on `computer` writes it.
void writeLock(const QString& path, const QString& computer, qint64 pid, const QString& boot, const QString& start)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("Zahlbord 3 Sperre\nRechner=%1\nBenutzer=anna\nProgramm=Zahlbord 3\n"
                           "Zeit=2026-03-05T14:12:00\nPID=%2\nBoot=%3\nStart=%4\nKennung=abc123\n")
                .arg(computer)
                .arg(pid)
                .arg(boot, start)
                .toUtf8());
}
} // namespace

class TestShell : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Test binaries run side by side (ctest -j): each has its own home and
    // runtime folder, so one binary's scratch folders and locks are never
    // seen by another. A runtime folder shared through the environment of
    // the test script made the command-line test fail now and then.
    void runtimeFolderIsThisBinarysOwn()
    {
        const QString home = QDir::homePath();
        QVERIFY2(home.startsWith(QDir::tempPath() + QStringLiteral("/zb-test-")), qPrintable(home));
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QCOMPARE(runtime, home + QStringLiteral("/runtime"));
        QCOMPARE(QFileInfo(runtime).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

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

    // The one rule from the settings' DBPATH values to the data places, used
    // by the start-up and the command line alike.
    void dataPlaces_data()
    {
        QTest::addColumn<bool>("useDefault");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("dataDir");   // {docs}: the documents folder, {share}: the mount point
        QTest::addColumn<bool>("onShare");
        QTest::newRow("default") << true << "/daten" << "{docs}Zahlbord 3/" << false;
        QTest::newRow("other folder") << false << "/daten/buero" << "/daten/buero/" << false;
        QTest::newRow("share") << false << "\\\\nas\\daten\\Buero" << "{share}Buero/" << true;
        QTest::newRow("share that cannot be read") << false << "//nas" << "//nas/" << true;
    }
    void dataPlaces()
    {
        QFETCH(bool, useDefault);
        QFETCH(QString, other);
        QFETCH(QString, dataDir);
        QFETCH(bool, onShare);
        dataDir.replace("{docs}", PersonalDocumentsFolder())
            .replace("{share}", ShareMountPoint(ParseSharePath("//nas/daten")) + "/");
        const TDataPlaces p = DataPlacesFor(useDefault, other);
        QCOMPARE(p.dataDir, dataDir);
        QCOMPARE(p.dbFile, dataDir + "Konvix.dbs");
        QCOMPARE(p.onShare, onShare);
        QCOMPARE(p.settingsFile, SettingsFolderPath() + "Konvix.ini");
        QCOMPARE(p.documentsRoot, DocumentsRootPath());
        QCOMPARE(DatabaseLockFile(p.dbFile), dataDir + "Konvix.dbs.lock");
        const TDataPlaces elsewhere = WithDataDir(p, "rel/ordner");
        QCOMPARE(elsewhere.dbFile, QDir::currentPath() + "/rel/ordner/Konvix.dbs");
        QVERIFY(!elsewhere.onShare);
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

    // The session holds the lock beside the database from start-up to
    // shutdown. A lock of a running program is refused with the holder
    // named; one left behind (another computer, a process gone) is taken
    // over only when the user says so.
    void session_databaseLock_data()
    {
        QTest::addColumn<QString>("holder");   // "" no lock, "other", "gone", "running"
        QTest::addColumn<bool>("takeOver");
        QTest::addColumn<bool>("started");
        QTest::newRow("free") << "" << false << true;
        QTest::newRow("another computer, declined") << "other" << false << false;
        QTest::newRow("another computer, taken over") << "other" << true << true;
        QTest::newRow("process gone, taken over") << "gone" << true << true;
        QTest::newRow("running on this computer") << "running" << true << false;
    }
    void session_databaseLock()
    {
        QFETCH(QString, holder);
        QFETCH(bool, takeOver);
        QFETCH(bool, started);
        App() = AppState{};
        const QString dataDir = DataDirFor(true, QString());
        QVERIFY(QDir().mkpath(dataDir));
        const QString lock = DatabaseLockFile(DatabaseFileIn(dataDir));
        QFile::remove(lock);
        const QString boot = firstLine("/proc/sys/kernel/random/boot_id");
        const QString host = QSysInfo::machineHostName();
        if (holder == "other")
            writeLock(lock, "buero-pc", 4711, "x", "1");
        else if (holder == "gone")
            writeLock(lock, host, 4711, "a-boot-before-this-one", "1");
        else if (holder == "running")
            writeLock(lock, host, QCoreApplication::applicationPid(), boot, ownStart());
        const QByteArray before = readAll(lock);
        FakeUi ui;
        ui.takeOver = takeOver;
        {
            zb::Session session(ui);
            QCOMPARE(session.Startup(), started);
            if (holder == "other" || holder == "gone") {
                QCOMPARE(ui.questions.size(), 1);
                QVERIFY(ui.questions.first().contains(holder == "other" ? "Rechner \"buero-pc\""
                                                                          : "nicht regulär beendet"));
            } else {
                QVERIFY(ui.questions.isEmpty());
            }
            if (started) {
                QVERIFY(firstLine(lock) == "Zahlbord 3 Sperre");
                QVERIFY(readAll(lock).contains("Rechner=" + host.toUtf8()));
                QVERIFY(readAll(lock).contains("Programm=Zahlbord 3"));
                QVERIFY(!readAll(lock).contains("abc123"));
                session.Shutdown();
                QVERIFY(!QFileInfo::exists(lock));
            } else {
                QVERIFY(!Store().IsOpen());
                QCOMPARE(readAll(lock), before);
            }
        }
        QFile::remove(lock);
        // The session shows its refusal through the window; the holder is named.
        if (holder == "running") {
            QCOMPARE(ui.shown.size(), 1);
            QVERIFY2(ui.shown.first().contains("Die Datenbank wird gerade verwendet:\nRechner \"" + host
                                               + "\", Benutzer \"anna\", Programm \"Zahlbord 3\", seit 05.03.2026 "
                                                 "14:12 Uhr"),
                     qPrintable(ui.shown.first()));
        } else {
            QVERIFY2(ui.shown.isEmpty(), qPrintable(ui.shown.join(" | ")));
        }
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
