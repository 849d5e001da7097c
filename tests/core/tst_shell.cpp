// Start-up helpers: share paths, the single-instance lock, window bounds in
// the settings file.

#include "RecordingPresenter.h"
#include "TestMain.h"

#include "core/IniFile.h"
#include "core/MainSettings.h"
#include "core/NetworkShare.h"
#include "core/SingleInstance.h"

#include <QTemporaryDir>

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
        RecordingPresenter messages;
        SingleInstanceLock second(path);
        QVERIFY(!TakeInstanceLockOrRefuse(second));
        QVERIFY(!second.IsHeld());
        QCOMPARE(messages.texts(), QStringList{"Das Programm wurde bereits gestartet!"});
        QCOMPARE(messages.messages.first().kind, MessageRequest::Kind::PlainBox);
        QCOMPARE(messages.messages.first().caption, QStringLiteral("QVT Zahlbord"));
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
