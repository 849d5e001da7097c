// The maintenance tools' core: the tax calculator's exact cents, table
// counts and compaction of the database, the choice of the data directory,
// the start-up repairs after a killed backup or restore, and reuse of
// prepared statements by the store wrapper.

#include "FakeSessionUi.h"
#include "TestMain.h"

#include "core/backup/Sicherung.h"
#include "core/AppState.h"
#include "core/Folders.h"
#include "core/IniFile.h"
#include "core/NetworkShare.h"
#include "core/NumberText.h"
#include "core/Session.h"
#include "core/maintenance/DatenbankInfo.h"
#include "core/maintenance/Datenverzeichnis.h"
#include "core/maintenance/SteuerRechnung.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"

#include <QTemporaryDir>

using namespace zb;

namespace {
using FakeUi = FakeSessionUi;

void touch(const QString& path, const QByteArray& data = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A scratch folder of the program as a killed run leaves it: named and
// marked as the program makes them, with a plain copy inside.
QString markedScratch(const QString& base, const char* six)
{
    const QString dir = WithSlash(base) + QLatin1String(zb::kArbeitsordnerPrefix) + QLatin1String(six);
    touch(dir + "/" + QLatin1String(zb::kArbeitsordnerMarke), zb::kArbeitsordnerMarkeInhalt);
    touch(dir + "/Konvix.dbs", "plain");
    return dir;
}
} // namespace

class TestMaintenance : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ResetProgramGlobals();
        Store().Close();
    }
    void cleanup() { Store().Close(); }

    // ---------------------------------------------------------------- tax

    void steuerRechner_data()
    {
        QTest::addColumn<QString>("betrag");
        QTest::addColumn<QString>("satz");
        QTest::addColumn<bool>("brutto");
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("net");
        QTest::newRow("gross 119 at 19") << "119" << "19,00" << true << "119,00" << "19,00" << "100,00";
        QTest::newRow("net 100 at 19") << "100" << "19,00" << false << "119,00" << "19,00" << "100,00";
        QTest::newRow("gross at 0") << "50,5" << "0,00" << true << "50,50" << "0,00" << "50,50";
        QTest::newRow("net at 0") << "7,25" << "0" << false << "7,25" << "0,00" << "7,25";
        QTest::newRow("gross 1 at 19, independent rounding") << "1" << "19,00" << true << "1,00" << "0,16" << "0,84";
        QTest::newRow("gross 10 at 7") << "10,00" << "7,00" << true << "10,00" << "0,65" << "9,35";
        // Exactly half a cent of tax goes away from zero; the third amount is
        // the difference, so tax and net always add up to the gross, as in
        // the booking list and the statements.
        QTest::newRow("half cent, gross at 100 %") << "0,01" << "100,00" << true << "0,01" << "0,01" << "0,00";
        QTest::newRow("half cent, net at 0,5 %") << "1,00" << "0,50" << false << "1,01" << "0,01" << "1,00";
        QTest::newRow("just below half a cent") << "0,99" << "0,50" << false << "0,99" << "0,00" << "0,99";
        QTest::newRow("net 0,10 at 19,5 %") << "0,10" << "19,50" << false << "0,12" << "0,02" << "0,10";
        QTest::newRow("amount rounded first") << "10,005" << "19,00" << false << "11,91" << "1,90" << "10,01";
        QTest::newRow("rate rounded first") << "100" << "18,999" << false << "119,00" << "19,00" << "100,00";
        QTest::newRow("largest amount") << "999999999999" << "19,00" << false << "1189999999998,81"
                                        << "189999999999,81" << "999999999999,00";
        QTest::newRow("point for comma") << "119.00" << "19.00" << true << "119,00" << "19,00" << "100,00";
        QTest::newRow("empty amount") << "" << "19,00" << true << "-,--" << "-,--" << "-,--";
        QTest::newRow("empty rate") << "100" << "" << false << "-,--" << "-,--" << "-,--";
        QTest::newRow("no number") << "1,2,3" << "19,00" << true << "-,--" << "-,--" << "-,--";
        QTest::newRow("negative amount") << "-5" << "19,00" << true << "-,--" << "-,--" << "-,--";
    }
    void steuerRechner()
    {
        QFETCH(QString, betrag);
        QFETCH(QString, satz);
        QFETCH(bool, brutto);
        QFETCH(QString, gross);
        QFETCH(QString, tax);
        QFETCH(QString, net);
        const TSteuerTexte t = BerechneSteuerTexte(betrag, satz, brutto);
        QCOMPARE(t.brutto, gross);
        QCOMPARE(t.steuer, tax);
        QCOMPARE(t.netto, net);
        QCOMPARE(t.ok, gross != QLatin1String(kSteuerLeer));
    }

    // ---------------------------------------------------------------- database information

    void tabellenZaehlen_countsEveryTableAndSkipsMissingOnes()
    {
        QTemporaryDir dir;
        SqliteDb db;
        db.Open(dir.filePath("a.dbs"));
        db.Exec("CREATE TABLE tab_buecher (Buch_ID TEXT)");
        db.Exec("CREATE TABLE tab_buchungen (Buchung_ID TEXT)");
        db.Exec("INSERT INTO tab_buecher VALUES ('RB1'), ('RB2')");
        db.Exec("INSERT INTO tab_buchungen VALUES ('BU1'), ('BU2'), ('BU3')");
        const QList<TTabellenZaehlung> z = TabellenZaehlen(db);
        QStringList shown;
        for (const TTabellenZaehlung& t : z)
            shown << (t.gezaehlt ? t.beschriftung + QString::number(t.anzahl) : t.beschriftung);
        QCOMPARE(shown, (QStringList{"Zahlborde: 2", "Buchungen: 3", "Buchungsablage: ", "Listen: ", "Firmen: ",
                                     "Termine: "}));
        db.Close();
        QCOMPARE(DateiGroesseText(dir.filePath("a.dbs")), FormatBytes(QFileInfo(dir.filePath("a.dbs")).size()));
        QCOMPARE(DateiGroesseText(dir.filePath("missing.dbs")), QString());
        QCOMPARE(DateiGroesse(dir.path()), qint64(-1));
    }

    void vacuum_shrinksFileAfterDeletingLargeBook()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("Konvix.dbs");
        Store().Open(file);
        QVERIFY(CreateTables());
        RunInTransaction([](SqliteDb& db) {
            for (const char* id : {"RB00000001", "RB00000002"})
                db.Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES (:Id, :Id, '2024')",
                        {{"Id", QString::fromLatin1(id)}});
            db.Exec("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM s WHERE n<20000) "
                    "INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, Betrag, "
                    "Buchungsart, Steuer, Storno) SELECT printf('BU%08d', n), CASE WHEN n<=19990 THEN 'RB00000001' "
                    "ELSE 'RB00000002' END, '2024'||printf('%04d', n%10000), '2024-01-01', "
                    "'Eine recht lange Buchung Nummer '||n, '10.00', 1, '19.00', 0 FROM s");
        });
        DeleteBuch("RB00000001");
        const qint64 before = DateiGroesse(file);
        DatenbankKomprimieren(Store());
        const qint64 after = DateiGroesse(file);
        QVERIFY2(after < before / 4, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
        const QList<TTabellenZaehlung> z = TabellenZaehlen(Store());
        QCOMPARE(z.at(0).anzahl, qint64(1));
        QCOMPARE(z.at(1).anzahl, qint64(10));

        // Inside a transaction the engine refuses; the data stay.
        Store().StartTransaction();
        try {
            DatenbankKomprimieren(Store());
            QFAIL("compacted inside a transaction");
        } catch (const EStoreError& e) {
            QCOMPARE(e.Text(), QStringLiteral("Fehler bei der Freigabe von Speicherplatz!"));
            QVERIFY(!e.Detail().isEmpty());
        }
        Store().Rollback();
        QCOMPARE(TabellenZaehlen(Store()).at(1).anzahl, qint64(10));
    }

    // ---------------------------------------------------------------- data directory

    void datenverzeichnis_data()
    {
        QTest::addColumn<bool>("useDefault");
        QTest::addColumn<QString>("other");    // "@" stands for an existing folder
        QTest::addColumn<bool>("accepted");
        QTest::newRow("default") << true << "" << true;
        QTest::newRow("default, other path ignored") << true << "/does/not/exist" << true;
        QTest::newRow("existing folder") << false << "@" << true;
        QTest::newRow("missing folder") << false << "/does/not/exist" << false;
        QTest::newRow("no folder") << false << "  " << false;
        QTest::newRow("share not mounted") << false << "\\\\nas\\daten" << false;
    }
    void datenverzeichnis()
    {
        QFETCH(bool, useDefault);
        QFETCH(QString, other);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        if (other == "@")
            other = dir.path();
        AppState state;
        state.dbPathDefault = !useDefault;
        state.dbPathOther = QStringLiteral("/old/choice");
        const AppState before = state;
        bool refused = false;
        try {
            DatenverzeichnisUebernehmen(state, useDefault, other);
        } catch (const EStoreError& e) {
            QCOMPARE(e.Fault(), TStoreFault::Invalid);
            QCOMPARE(e.Text(), QStringLiteral("Bitte wählen Sie ein gültiges Verzeichnis!"));
            refused = true;
        }
        QCOMPARE(!refused, accepted);
        if (!accepted) {
            // A refused choice is not kept for the shutdown to write.
            QCOMPARE(state.dbPathDefault, before.dbPathDefault);
            QCOMPARE(state.dbPathOther, before.dbPathOther);
            return;
        }
        QCOMPARE(state.dbPathDefault, useDefault);
        QCOMPARE(state.dbPathOther, useDefault ? before.dbPathOther : other.trimmed());
    }

    // The next start uses the chosen folder with an empty database there,
    // while the old file stays where it was; back to the default folder,
    // the other folder is still remembered.
    void datenverzeichnis_takesEffectAtNextStart()
    {
        QTemporaryDir other;
        FakeUi ui;
        QString oldFile;
        {
            Session s(ui);
            QVERIFY(s.Startup());
            oldFile = App().dbFile;
            Store().Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES ('RB00000001', 'Alt', "
                         "'2024')");
            DatenverzeichnisUebernehmen(App(), false, other.path());
        }
        {
            Session s(ui);
            QVERIFY(s.Startup());
            QCOMPARE(App().dataDir, WithSlash(other.path()));
            QCOMPARE(App().dbFile, WithSlash(other.path()) + "Konvix.dbs");
            QCOMPARE(TabellenZaehlen(Store()).at(0).anzahl, qint64(0));
            DatenverzeichnisUebernehmen(App(), true, QString());
        }
        QVERIFY(QFileInfo::exists(oldFile));
        Session s(ui);
        QVERIFY(s.Startup());
        QCOMPARE(App().dbFile, oldFile);
        QCOMPARE(App().dbPathOther, other.path());
        QCOMPARE(TabellenZaehlen(Store()).at(0).anzahl, qint64(1));
    }

    // ---------------------------------------------------------------- start-up repairs

    // A restore killed between its two renames left the documents root
    // aside, and a killed backup left a private scratch folder: the next
    // start puts the root back (before it would make an empty one) and
    // removes the scratch folders, leaving other folders alone.
    void startup_repairsAfterKilledBackupOrRestore()
    {
        App() = AppState{};
        const QString root = DocumentsRootPath();
        QDir(root).removeRecursively();
        const QString aside = QDir::cleanPath(root) + ".alt";
        touch(aside + "/Buch A/Rechnung.pdf", "Rechnung");
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QString runtimeScratch = markedScratch(runtime, "a1b2c3");
        const QString dataScratch = markedScratch(DefaultDataDir(), "x9y8z7");
        touch(DefaultDataDir() + "zahlbord-eigenes/notiz.txt", "keep");

        FakeUi ui;
        Session s(ui);
        QVERIFY(s.Startup());
        QFile doc(root + "Buch A/Rechnung.pdf");
        QVERIFY(doc.open(QIODevice::ReadOnly));
        QCOMPARE(doc.readAll(), QByteArray("Rechnung"));
        QVERIFY(!QFileInfo::exists(aside));
        QVERIFY(!QFileInfo::exists(runtimeScratch));
        QVERIFY(!QFileInfo::exists(dataScratch));
        QVERIFY(QFileInfo::exists(DefaultDataDir() + "zahlbord-eigenes/notiz.txt"));
    }

    // In a data directory on a share, a scratch folder there may belong to
    // a run on another computer: it stays; the private runtime one goes.
    void startup_keepsScratchFoldersOnShare()
    {
        App() = AppState{};
        QDir(SettingsFolderPath()).removeRecursively();
        QVERIFY(QDir().mkpath(SettingsFolderPath()));
        {
            TIniFile ini(SettingsFolderPath() + "Konvix.ini");
            ini.WriteBool("DBPATH", "Default", false);
            ini.WriteString("DBPATH", "Other", "//nas/daten");
        }
        SetShareConnector([](const SharePath&) { return true; });
        const QString shareDir = ShareLocalPath(ParseSharePath("//nas/daten"));
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QString shareScratch = markedScratch(shareDir, "fremd1");
        const QString runtimeScratch = markedScratch(runtime, "eigen1");

        FakeUi ui;
        {
            Session s(ui);
            QVERIFY(s.Startup());
            QCOMPARE(App().dataDir, shareDir);
            QVERIFY(QFileInfo::exists(shareScratch + "/Konvix.dbs"));
            QVERIFY(!QFileInfo::exists(runtimeScratch));
        }
        QDir(shareDir).removeRecursively();
        QDir(SettingsFolderPath()).removeRecursively();
    }

    // ---------------------------------------------------------------- statement cache

    void statementCache_reusesAndStaysCorrect()
    {
        QTemporaryDir dir;
        SqliteDb db;
        db.Open(dir.filePath("c.dbs"));
        db.Exec("CREATE TABLE t (a INTEGER, b TEXT)");
        const QString insert = "INSERT INTO t (a, b) VALUES (:A, :B)";
        db.Exec(insert, {{"A", 1}, {"B", "eins"}});
        const int cached = db.CachedStatementCount();
        // A reused statement starts without the old values: an unbound
        // parameter is NULL.
        db.Exec(insert, {{"A", 2}});
        QCOMPARE(db.CachedStatementCount(), cached);
        const QueryResult r = db.Query("SELECT a, b FROM t ORDER BY a");
        QCOMPARE(r.RecordCount(), 2);
        QCOMPARE(r.Field(0, "b"), QString("eins"));
        QVERIFY(r.IsNull(1, "b"));
        // A failing step leaves the statement usable.
        db.Exec("CREATE UNIQUE INDEX u ON t (a)");
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, db.Exec(insert, {{"A", 1}, {"B", "doppelt"}}));
        db.Exec(insert, {{"A", 3}, {"B", "drei"}});
        QCOMPARE(db.Query("SELECT COUNT(*) N FROM t").Field(0, "N"), QString("3"));
        // Reset statements hold no lock: VACUUM and a schema change work,
        // and a kept statement over the changed table sees the new column.
        QCOMPARE(db.Query("SELECT * FROM t ORDER BY a").ColumnNames(), (QStringList{"a", "b"}));
        QCOMPARE(db.Query("SELECT * FROM t WHERE a=:A", {{"A", 99}}).ColumnNames(), (QStringList{"a", "b"}));
        db.Exec("VACUUM");
        db.Exec("ALTER TABLE t ADD COLUMN c TEXT");
        db.Exec("UPDATE t SET c='neu' WHERE a=3");
        const QueryResult all = db.Query("SELECT * FROM t ORDER BY a");
        QCOMPARE(all.ColumnNames(), (QStringList{"a", "b", "c"}));
        QCOMPARE(all.Field(2, "c"), QString("neu"));
        // The same for a query that finds no row.
        QCOMPARE(db.Query("SELECT * FROM t WHERE a=:A", {{"A", 99}}).ColumnNames(), (QStringList{"a", "b", "c"}));
        // The cache keeps at most its size.
        for (int i = 0; i < SqliteDb::kStatementCacheSize + 10; ++i)
            db.Query(QStringLiteral("SELECT %1 AS x").arg(i));
        QCOMPARE(db.CachedStatementCount(), SqliteDb::kStatementCacheSize);
        // Closing finalizes everything: the file can be removed and opened anew.
        db.Close();
        QCOMPARE(db.CachedStatementCount(), 0);
        db.Open(dir.filePath("c.dbs"));
        QCOMPARE(db.Query("SELECT COUNT(*) N FROM t").Field(0, "N"), QString("3"));
    }
};

ZB_CORE_TEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
