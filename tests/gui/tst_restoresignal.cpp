// A restore interrupted by SIGTERM (or, in the binary tst_restoresignal_hup,
// by SIGHUP, as a closed terminal or a logout sends it) while it copies: the
// program's signal handling ends every event loop, the restore dialog tells
// its worker to stop and serves it until it has, nothing is replaced, and the
// shutdown encrypts the protected database. In a binary of its own: once the
// signal has asked the application to end, no later event loop would run.

#include "RecordingPresenter.h"
#include "FakeSessionUi.h"
#include "TestMain.h"

#include "core/AppState.h"
#include "core/DataPlaces.h"
#include "core/Folders.h"
#include "core/Session.h"
#include "core/backup/Sicherung.h"
#include "core/store/DBCrypt.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "gui/SignalShutdown.h"
#include "gui/dialogs/maintenance/DLG_Backup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

using namespace zb;

#ifndef ZB_RESTORE_SIGNAL
#define ZB_RESTORE_SIGNAL SIGTERM
#endif

namespace {

using FakeUi = FakeSessionUi;

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

int bookCount()
{
    return Store().Query("SELECT COUNT(*) N FROM tab_buecher").Field(0, "N").toInt();
}

void addBook(const QString& id, const QString& name)
{
    Store().Exec("INSERT INTO tab_buecher (Buch_ID,Bezeichnung,Startjahr) VALUES (:I,:N,'2020')",
                 {{"I", id}, {"N", name}});
}

} // namespace

class TestRestoreSignal : public QObject {
    Q_OBJECT

private slots:
    void signalDuringCopy_endsCleanlyAndEncrypts()
    {
        // Both threads waiting for each other would hang here for ever:
        // a watchdog ends the binary with a message instead.
        std::atomic<bool> done {false};
        std::thread watchdog([&] {
            for (int i = 0; i < 1200 && !done; ++i)
                ::usleep(100000);
            if (!done) {
                std::fprintf(stderr, "FAIL: the restore did not end after the signal (window and worker wait for "
                                     "each other)\n");
                std::fflush(stderr);
                ::_exit(3);
            }
        });
        // A failed check returns early: the watchdog still has to be joined.
        const auto stopWatchdog = qScopeGuard([&] {
            done = true;
            if (watchdog.joinable())
                watchdog.join();
        });

        // A protected database as a running program has it: decrypted by
        // the start, the password in force.
        const QString data = DefaultDataDir();
        QVERIFY(QDir().mkpath(DocumentsRootPath()));
        Store().Open(data + "Konvix.dbs");
        QVERIFY(CreateTables());
        addBook("RB00000001", "Handel");
        Store().Close();
        QVERIFY(DBEncrypt(data + "Konvix.dbs", "geheim"));
        for (int i = 0; i < 20; ++i)
            writeFile(DocumentsRootPath() + QStringLiteral("Handel/beleg%1.pdf").arg(i), QByteArray(1000, 'x'));
        FakeUi ui;
        ui.password = QStringLiteral("geheim");
        zb::Session session(ui);
        QVERIFY(session.Startup());
        QCOMPARE(App().DBPassword, QStringLiteral("geheim"));
        const QString backup = QDir::tempPath() + QStringLiteral("/zb-restoresignal-%1").arg(::getpid());
        QDir(backup).removeRecursively();
        DatenSichern({App().dataDir, App().dbFile, App().documentsRoot}, backup, App().DBPassword, true);
        addBook("RB00000002", "Nach der Sicherung");

        RecordingPresenter messages;
        SetMessagePresenter(&messages);
        InstallShutdownSignals();
        // The signal comes while the documents are being copied.
        std::atomic<int> copies {0};
        SetSicherungStageHook([&](const char* stage) {
            if (QLatin1String(stage) == QLatin1String("doc-copy") && copies.fetch_add(1) == 2) {
                ::kill(::getpid(), ZB_RESTORE_SIGNAL);
                for (int i = 0; i < 100 && !ShutdownRequested(); ++i)
                    ::usleep(50000);
            }
            return true;
        });
        bool closeCalled = false;
        {
            TDLG_Backup dlg(App(), [&] {
                closeCalled = true;
                Store().Close();
                return true;
            });
            dlg.show();
            dlg.EditBackupPath->setText(backup);
            dlg.CheckBox_Dokumente->setChecked(true);
            messages.Expect("Beim Wiederherstellen werden die aktuellen Daten überschrieben!", TModalResult::mrOK);
            dlg.Button_Restore->click();
            QVERIFY(ShutdownRequested());
            QVERIFY(dlg.ProgrammBeenden());
            QVERIFY(!dlg.IsBusy());
        }
        SetSicherungStageHook({});
        QVERIFY(messages.VerifyDone());   // and no box while the program ends
        QVERIFY(!closeCalled);
        QVERIFY(copies < 20);              // the copy stopped early

        // Nothing was replaced and nothing of the restore is left.
        QVERIFY(Store().IsOpen());
        QCOMPARE(bookCount(), 2);
        QStringList left;
        for (const QString& name : QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            if ((name.startsWith("Konvix.dbs.") || name.startsWith("Dokumente.") || name.contains("tmp")
                 || name.startsWith(QLatin1String(kArbeitsordnerPrefix)))
                && data + name != DatabaseLockFile(data + "Konvix.dbs"))   // the open session's own lock
                left << name;
        QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
        QCOMPARE(QDir(DocumentsRootPath() + "Handel").entryList(QDir::Files).size(), 20);

        // The shutdown the window runs: the database is encrypted again.
        session.Shutdown();
        QCOMPARE(DBEncryptionState(data + "Konvix.dbs"), QString::fromLatin1(kDBStateEncrypted));
        QDir(backup).removeRecursively();
    }
};

ZB_GUI_TEST_MAIN(TestRestoreSignal)
#include "tst_restoresignal.moc"
