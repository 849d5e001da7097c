// What a start (of the program or of a command) finds in the data
// directory and tidies: only its own marked scratch folders go, whatever
// else is named alike stays; a restore killed at any step is finished or
// taken back, so the database and the documents are of one state and a
// protected database is never left plain.

#include "CliRun.h"
#include "FakeSessionUi.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "core/DataPlaces.h"

#include "core/AppState.h"
#include "core/Folders.h"
#include "core/Session.h"
#include "core/backup/Sicherung.h"
#include "core/store/DBCrypt.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

using namespace zb;

namespace {

using FakeUi = FakeSessionUi;

QString dbFile() { return DefaultDataDir() + QStringLiteral("Konvix.dbs"); }

void addBooking(SqliteDb& db, int n, const QString& text)
{
    db.Exec("INSERT INTO tab_buchungen (Buchung_ID,Buch_ID,Nummer,Datum,Buchungstext,Kategorie,Beleg,Betrag,"
            "Steuer,Buchungsart,Storno,Dokument) VALUES (:Id,'RB00000001',:Nr,'2010-01-01',:T,'','','1.00',"
            "'19.00',1,0,'')",
            {{"Id", QStringLiteral("BU%1").arg(n, 8, 10, QLatin1Char('0'))},
             {"Nr", QStringLiteral("2010%1").arg(n, 4, 10, QLatin1Char('0'))},
             {"T", text}});
}

QStringList texte()
{
    const QueryResult r = Store().Query("SELECT Buchungstext FROM tab_buchungen ORDER BY Buchung_ID");
    QStringList out;
    for (int i = 0; i < r.RecordCount(); ++i)
        out << r.Field(i, "Buchungstext");
    return out;
}

// Entries a restore works with beside the live files.
QStringList restoreLeftovers()
{
    QStringList out;
    const QDir data(DefaultDataDir());
    for (const QString& name : data.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if ((name.contains("tmp") || name.startsWith("Konvix.dbs.") || name.startsWith("Dokumente.")
             || name.startsWith(QLatin1String(kArbeitsordnerPrefix)))
            && DefaultDataDir() + name != DatabaseLockFile(DatabaseFileIn(DefaultDataDir())))
            // The lock beside the database belongs to whoever has it open.
            out << name;
    return out;
}

} // namespace

class TestDataFolders : public QObject {
    Q_OBJECT

    QTemporaryDir m_backupRoot;

private slots:
    void init()
    {
        ResetProgramGlobals();
        Store().Close();
        QDir(DefaultDataDir()).removeRecursively();
        QDir(SettingsFolderPath()).removeRecursively();
        QDir(m_backupRoot.path()).removeRecursively();
        QDir().mkpath(m_backupRoot.path());
        QDir().mkpath(DocumentsRootPath());
        SetSicherungStageHook({});
    }
    void cleanup()
    {
        SetSicherungStageHook({});
        Store().Close();
    }

    // Folders of the user named like the scratch folders (any letter case,
    // six characters after the dash) survive the cleanup of a start and of
    // a command; a marked scratch folder left by a killed run is removed,
    // in the data directory and in the runtime folder.
    void onlyMarkedScratchFoldersRemoved_data()
    {
        QTest::addColumn<bool>("commandLine");
        QTest::newRow("program start") << false;
        QTest::newRow("command") << true;
    }
    void onlyMarkedScratchFoldersRemoved()
    {
        QFETCH(bool, commandLine);
        Store().Open(dbFile());
        QVERIFY(CreateTables());
        Store().Close();
        const QString data = DefaultDataDir();
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/";
        const QStringList userFolders {data + "Zahlbord-Belege", data + "zahlbord-abc123", data + "ZAHLBORD-2023ab",
                                       runtime + "zahlbord-xyz789",
                                       data + QLatin1String(kArbeitsordnerPrefix) + "ohne12"};
        for (const QString& folder : userFolders)
            writeFile(folder + "/rechnung.pdf", "Beleg");
        // Left by killed runs: one in the private runtime folder (where the
        // program makes them), one in the data directory (where a run
        // without a private runtime folder makes them).
        QStringList scratch;
        std::unique_ptr<QTemporaryDir> left = PrivaterArbeitsordner(data);
        QVERIFY(left);
        left->setAutoRemove(false);
        writeFile(left->filePath("Konvix.dbs"), "plain copy");
        QVERIFY(IstArbeitsordner(left->path()));
        scratch << left->path();
        const QString inData = data + QLatin1String(kArbeitsordnerPrefix) + "Ab3dE9";
        QVERIFY(QDir().mkpath(inData));
        writeFile(inData + "/" + QLatin1String(kArbeitsordnerMarke), kArbeitsordnerMarkeInhalt);
        scratch << inData;

        if (commandLine) {
            const Run r = cli({"info"});
            QCOMPARE(r.code, 0);
        } else {
            FakeUi ui;
            zb::Session session(ui);
            QVERIFY(session.Startup());
        }
        for (const QString& folder : userFolders)
            QVERIFY2(readAll(folder + "/rechnung.pdf") == "Beleg", qPrintable(folder));
        for (const QString& folder : scratch)
            QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
    }

    // A restore of database and documents killed after each of its steps
    // (the process ends there, nothing is tidied): the next start either
    // takes it back (its copies were not complete) or finishes it (its swaps
    // had begun). Either way the database and the documents are both the
    // old or both the restored state, nothing of the restore is left, and
    // with a password in force nothing plain was ever beside the database.
    void killedRestoreSettledAtNextStart_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("restored");
        QTest::newRow("database copied") << "db-temp" << "" << false;
        QTest::newRow("database copied, password") << "db-temp" << "geheim" << false;
        QTest::newRow("documents copied") << "docs-temp" << "" << false;
        QTest::newRow("swaps begin") << "swap-begin" << "" << true;
        QTest::newRow("live database aside") << "db-aside" << "" << true;
        QTest::newRow("new database in place") << "db-rename" << "" << true;
        QTest::newRow("new database in place, password") << "db-rename" << "geheim" << true;
        QTest::newRow("documents swap") << "docs-swap" << "" << true;
        QTest::newRow("live documents aside") << "docs-rename" << "" << true;
        QTest::newRow("both in place") << "commit" << "" << true;
        QTest::newRow("old state being removed") << "cleanup" << "" << true;
    }
    void killedRestoreSettledAtNextStart()
    {
        QFETCH(QString, stage);
        QFETCH(QString, password);
        QFETCH(bool, restored);
        const QString backup = m_backupRoot.path() + "/Sicherung";
        const TDatenOrte orte {DefaultDataDir(), dbFile(), DocumentsRootPath()};
        Store().Open(dbFile());
        QVERIFY(CreateTables());
        addBooking(Store(), 1, "erste");
        addBooking(Store(), 2, "zweite");
        writeFile(orte.documentsRoot + "Laden/rechnung.pdf", "alt");
        writeFile(orte.documentsRoot + "Laden/.notiz", "versteckt");
        DatenSichern(orte, backup, QString(), true);
        const auto backupDocs = tree(backup + "/Dokumente");
        addBooking(Store(), 3, "später");
        writeFile(orte.documentsRoot + "Laden/später.txt", "neu");
        Store().Close();
        const auto liveDocs = tree(orte.documentsRoot);

        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The restoring process: ends hard at the chosen step.
            SetSicherungStageHook([&](const char* s) {
                if (stage == QLatin1String(s))
                    ::_exit(42);
                return true;
            });
            DatenWiederherstellen(orte, backup, password, true, {[] { return true; }, {}, {}});
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 42);
        if (!password.isEmpty()) {
            // Beside the live (plain, as while the program runs) database
            // only encrypted copies.
            for (const QString& name : restoreLeftovers()) {
                const QString path = DefaultDataDir() + name;
                if (QFileInfo(path).isFile() && !name.endsWith(".vorher") && !name.endsWith(".wiederherstellung"))
                    QVERIFY2(DBEncryptionState(path) != QLatin1String(kDBStateUnencrypted), qPrintable(name));
            }
        }

        // The next start.
        FakeUi ui;
        ui.password = password;
        {
            zb::Session session(ui);
            QVERIFY(session.Startup());
            QCOMPARE(texte(), restored ? (QStringList{"erste", "zweite"}) : (QStringList{"erste", "zweite", "später"}));
            QCOMPARE(tree(orte.documentsRoot), restored ? backupDocs : liveDocs);
            QVERIFY2(restoreLeftovers().isEmpty(), qPrintable(restoreLeftovers().join(", ")));
        }
        if (restored && !password.isEmpty())
            QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateEncrypted));
    }
};

ZB_CORE_TEST_MAIN(TestDataFolders)
#include "tst_datafolders.moc"
