// zahlbord-cli run as a separate process in this test's private HOME:
// usage errors, export and import, backup, the instance lock, and a
// protected database that is never left decrypted.

#include "CliRun.h"
#include "TestMain.h"

#include "core/Folders.h"
#include "core/IniFile.h"
#include "core/SingleInstance.h"
#include "core/store/DBCrypt.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

using namespace zb;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString dbFile() { return DefaultDataDir() + QStringLiteral("Konvix.dbs"); }

QStringList texte(const QString& path, const QString& buch)
{
    SqliteDb db;
    db.Open(path);
    const QueryResult r = db.Query("SELECT Buchungstext FROM tab_buchungen WHERE Buch_ID=:B ORDER BY Nummer",
                                   {{"B", buch}});
    QStringList out;
    for (int i = 0; i < r.RecordCount(); ++i)
        out << r.Field(i, "Buchungstext");
    return out;
}

QStringList scratchLeft()
{
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).entryList({"zahlbord-*"}, QDir::Dirs | QDir::Hidden)
        + QDir(DefaultDataDir()).entryList({"zahlbord-*", ".*tmp*"}, QDir::AllEntries | QDir::Hidden);
}
} // namespace

class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_out;

private slots:
    void init()
    {
        QDir(DefaultDataDir()).removeRecursively();
        QDir(SettingsFolderPath()).removeRecursively();
        QDir().mkpath(DocumentsRootPath());
        Store().Open(dbFile());
        QVERIFY(CreateTables());
        UpgradeColumns();
        for (const auto& [id, name] : {std::pair{"RB00000001", "Laden"}, std::pair{"RB00000002", "Werkstatt"}})
            Store().Exec("INSERT INTO tab_buecher (Buch_ID,Bezeichnung,Startjahr) VALUES (:I,:N,'2010')",
                         {{"I", QString::fromLatin1(id)}, {"N", QString::fromLatin1(name)}});
        Store().Close();
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nothing") << QStringList{} << "Es wurde kein Befehl angegeben.";
        QTest::newRow("unknown command") << QStringList{"drucken"} << "Unbekannter Befehl \"drucken\".";
        QTest::newRow("export without year") << QStringList{"export", "--buch", "Laden", "--csv", "a.csv"}
                                             << "Die Option --jahr fehlt.";
        QTest::newRow("two-digit year") << QStringList{"export", "--buch", "Laden", "--jahr", "10", "--csv", "a.csv"}
                                        << "Das Jahr \"10\" ist keine vierstellige Jahreszahl.";
        QTest::newRow("value missing") << QStringList{"import", "--buch", "Laden", "--csv"}
                                       << "Zur Option --csv fehlt der Wert.";
        QTest::newRow("unknown option") << QStringList{"info", "--schnell"} << "Unbekannte Option \"--schnell\".";
        QTest::newRow("password on the command line")
            << QStringList{"info", "--passwort", "x"} << "Das Passwort wird nie auf der Befehlszeile angegeben";
        QTest::newRow("option of another command") << QStringList{"sichern", "--ziel", "/tmp/x", "--jahr", "2010"}
                                                    << "Die Option --jahr gilt nicht für den Befehl sichern.";
        QTest::newRow("twice") << QStringList{"sichern", "--ziel", "a", "--ziel=b"}
                               << "Die Option --ziel wurde mehrfach angegeben.";
        // The option reader the report and chart commands share with these.
        QTest::newRow("switch with a value") << QStringList{"sichern", "--ziel", "a", "--dokumente=ja"}
                                             << "Die Option --dokumente hat keinen Wert.";
        QTest::newRow("descriptor checked at once") << QStringList{"info", "--passwort-fd", "x", "--schnell"}
                                                    << "Die Option --passwort-fd erwartet eine Nummer.";
        const QStringList report = {"report", "vereinfacht", "--buch", "Laden", "--von", "01.01.2024", "--bis",
                                    "31.12.2024"};
        QTest::newRow("report: company lines repeat") << report + QStringList{"--firma", "A", "--firma=B"}
                                                      << "Die Option --pdf fehlt.";
        QTest::newRow("report: book twice") << report + QStringList{"--buch=Werkstatt", "--pdf", "a.pdf"}
                                            << "Die Option --buch wurde mehrfach angegeben.";
        QTest::newRow("report: switch with a value") << report + QStringList{"--steuer=1", "--pdf", "a.pdf"}
                                                     << "Die Option --steuer hat keinen Wert.";
        QTest::newRow("report: password") << report + QStringList{"--passwort=x"}
                                          << "Das Passwort wird nie auf der Befehlszeile angegeben";
        QTest::newRow("report: value missing") << report + QStringList{"--pdf"} << "Zur Option --pdf fehlt der Wert.";
        const QStringList chart = {"chart", "jahresvergleich", "--buch", "Laden", "--png", "a.png"};
        QTest::newRow("chart: password is unknown") << chart + QStringList{"--passwort", "x"}
                                                    << "Unbekannte Option \"--passwort\".";
        QTest::newRow("chart: descriptor checked last") << chart + QStringList{"--passwort-fd", "x", "--hoehe", "5"}
                                                        << "Die Option --hoehe erwartet eine Pixelzahl von 100 bis 10000.";
        QTest::newRow("chart: bad descriptor") << chart + QStringList{"--passwort-fd=x"}
                                               << "Die Option --passwort-fd erwartet eine Nummer.";
        QTest::newRow("chart: twice") << chart + QStringList{"--png", "b.png"}
                                      << "Die Option --png wurde mehrfach angegeben.";
        QTest::newRow("chart: three-digit year")
            << QStringList{"chart", "jahresauswertung", "--jahr", "202", "--buch", "Laden", "--png", "a.png"}
            << "Das Jahr \"202\" ist keine vierstellige Jahreszahl.";
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reason);
        const QByteArray before = readAll(dbFile());
        const Run r = cli(args);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.startsWith(reason), qPrintable(r.err));
        QVERIFY(r.err.contains("Aufruf:"));
        QCOMPARE(readAll(dbFile()), before);
    }

    void help()
    {
        const Run r = cli({"--hilfe"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("zahlbord-cli sichern --ziel VERZEICHNIS [--dokumente]"));
    }

    // While the program holds its lock, every command is refused and
    // nothing is written.
    void refusedWhileProgramRuns()
    {
        SingleInstanceLock lock(InstanceLockPath());
        QVERIFY(lock.TryAcquire());
        const QString csv = m_out.filePath("gesperrt.csv");
        for (const QStringList& args : {QStringList{"info"},
                                        QStringList{"export", "--buch", "Laden", "--jahr", "2010", "--csv", csv},
                                        QStringList{"sichern", "--ziel", m_out.filePath("s")}}) {
            const Run r = cli(args);
            QCOMPARE(r.code, 3);
            QCOMPARE(r.err.trimmed(), QStringLiteral("Zahlbord 3 ist gerade geöffnet. Bitte beenden Sie das Programm "
                                                     "und versuchen Sie es erneut."));
        }
        QVERIFY(!QFileInfo::exists(csv));
        QVERIFY(!QFileInfo::exists(m_out.filePath("s")));
    }

    void exportImportRoundTrip()
    {
        const QString csv = m_out.filePath("laden.csv");
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\"Buch-Nr\";\"Datum\";\"Buchungstext\";\"Kategorie\";\"Rechnungsbeleg\";\"Einnahme\";\"Ausgabe\";"
                "\"Steuer\"\r\n\"1\";\"05.03.2010\";\"Miete; \"\"S\xFC\x64\"\"\";\"\";\"\";\"\";\"500,00\";\"19,00\"\r\n"
                "\"2\";\"06.03.2010\";\"Ware\";\"\";\"\";\"119,00\";\"\";\"19,00\"\r\n");
        f.close();
        Run r = cli({"import", "--buch", "Laden", "--csv", csv});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.trimmed(), QStringLiteral("Die Buchungen wurden erfolgreich importiert. (2 Buchungen)"));

        const QString back = m_out.filePath("zurueck.csv");
        r = cli({"export", "--buch", "Laden", "--jahr", "2010", "--csv", back});
        QCOMPARE(r.code, 0);
        QCOMPARE(readAll(back), readAll(csv).replace("\"1\";", "\"20100001\";").replace("\"2\";", "\"20100002\";"));

        r = cli({"import", "--buch=Werkstatt", "--csv=" + back});
        QCOMPARE(r.code, 0);
        QCOMPARE(texte(dbFile(), "RB00000002"), (QStringList{QStringLiteral("Miete; \"Süd\""), "Ware"}));

        // A failing line: nothing is stored, the message names the line.
        QVERIFY(f.open(QIODevice::Append));
        f.write("\"3\";\"07.03.2010\";\"kaputt\";\"\";\"\";\"\";\"\";\"19,00\"\r\n");
        f.close();
        const QByteArray before = readAll(dbFile());
        r = cli({"import", "--buch", "Laden", "--csv", csv});
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err.trimmed(), QStringLiteral("Beim Importieren sind Fehler aufgetreten!\n"
                                                 "Zeile 4: Weder Einnahme noch Ausgabe ist angegeben."));
        QCOMPARE(readAll(dbFile()), before);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown book") << QStringList{"export", "--buch", "Keins", "--jahr", "2010", "--csv", "x.csv"}
                                      << "Das Zahlbord \"Keins\" wurde nicht gefunden.";
        QTest::newRow("empty year") << QStringList{"export", "--buch", "Laden", "--jahr", "2030", "--csv", "x.csv"}
                                    << "Es sind keine Buchungen zum Exportieren vorhanden!";
        QTest::newRow("missing csv") << QStringList{"import", "--buch", "Laden", "--csv", "/nicht/da.csv"}
                                     << "Beim Importieren sind Fehler aufgetreten!\nDie Datei \"/nicht/da.csv\"";
        QTest::newRow("import from a device") << QStringList{"import", "--buch", "Laden", "--csv", "/dev/zero"}
                                              << "Beim Importieren sind Fehler aufgetreten!\n\"/dev/zero\" ist keine "
                                                 "gewöhnliche Datei und kann nicht importiert werden.";
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run r = cli(args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    }

    void backupWithDocuments()
    {
        QFile doc(DocumentsRootPath() + "Laden/beleg.pdf");
        QDir().mkpath(DocumentsRootPath() + "Laden");
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.write("pdf");
        doc.close();
        const QString target = m_out.filePath("sicherung");
        const Run r = cli({"sichern", "--ziel", target, "--dokumente"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith("Die Datensicherung wurde erfolgreich abgeschlossen."));
        QCOMPARE(readAll(target + "/Dokumente/Laden/beleg.pdf"), QByteArray("pdf"));
        QCOMPARE(texte(target + "/Konvix.dbs", "RB00000001"), texte(dbFile(), "RB00000001"));
        const TIniFile ini(SettingsFolderPath() + "Konvix.ini");
        QVERIFY(!ini.ReadString("BACKUP", "Date", QString()).isEmpty());
    }

    // A protected database: the password comes from a file descriptor, the
    // live file stays encrypted throughout, and no decrypted copy is left.
    void protectedDatabase()
    {
        QVERIFY(DBEncrypt(dbFile(), "geheim"));
        const QString csv = m_out.filePath("p.csv");
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kopf\r\n\"1\";\"05.03.2010\";\"gesch\xFCtzt\";\"\";\"\";\"1,00\";\"\";\"19,00\"\r\n");
        f.close();
        const QByteArray encrypted = readAll(dbFile());

        Run r = cli({"import", "--buch", "Laden", "--csv", csv, "--passwort-fd", "0"}, "falsch\n");
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err.trimmed(), QStringLiteral("Fehler beim Entschlüsseln der Datenbank!"));
        QCOMPARE(readAll(dbFile()), encrypted);

        r = cli({"import", "--buch", "Laden", "--csv", csv});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("--passwort-fd"), qPrintable(r.err));

        r = cli({"import", "--buch", "Laden", "--csv", csv, "--passwort-fd", "0"}, "geheim\n");
        QCOMPARE(r.code, 0);
        QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateEncrypted));
        QVERIFY(scratchLeft().isEmpty());

        const QByteArray after = readAll(dbFile());
        const QString back = m_out.filePath("p2.csv");
        r = cli({"export", "--buch", "Laden", "--jahr", "2010", "--csv", back, "--passwort-fd", "0"}, "geheim\n");
        QCOMPARE(r.code, 0);
        QVERIFY(readAll(back).contains("\"gesch\xFCtzt\""));
        QCOMPARE(readAll(dbFile()), after);
        QVERIFY(scratchLeft().isEmpty());

        // The backup takes the encrypted file as it is, without a password.
        const QString target = m_out.filePath("s2");
        r = cli({"sichern", "--ziel", target});
        QCOMPARE(r.code, 0);
        QCOMPARE(readAll(target + "/Konvix.dbs"), after);
    }

    // SIGTERM while the decrypted copy exists: the copy is removed before
    // the process ends, and the live file is untouched.
    void signalRemovesDecryptedCopy()
    {
        Store().Open(dbFile());
        Store().Exec("CREATE TABLE ballast (b BLOB)");
        Store().Exec("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM s WHERE i<3000) "
                     "INSERT INTO ballast SELECT randomblob(10000) FROM s");
        Store().Close();
        QVERIFY(DBEncrypt(dbFile(), "geheim"));
        const QByteArray encrypted = readAll(dbFile());
        QProcess p;
        QVERIFY(startCli(p, {"info", "--passwort-fd", "0"}, "geheim\n"));
        const QDir runtime(qEnvironmentVariable("XDG_RUNTIME_DIR"));
        const bool signalled = signalWhen(p, SIGTERM, [&] {
            return !runtime.entryList({"zahlbord-*"}, QDir::Dirs | QDir::Hidden).isEmpty();
        });
        QVERIFY(p.waitForFinished(30000));
        if (!signalled)
            QSKIP("the run ended before the signal could be sent");
        QCOMPARE(p.exitCode(), 128 + SIGTERM);
        QVERIFY2(scratchLeft().isEmpty(), qPrintable(scratchLeft().join(", ")));
        QCOMPARE(readAll(dbFile()), encrypted);
    }

    // A working folder left by a killed run goes at the next run.
    void staleWorkingFolderRemoved()
    {
        const QString stale = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/zahlbord-abc123";
        QVERIFY(QDir().mkpath(stale));
        QFile f(stale + "/Konvix.dbs");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const Run r = cli({"info"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("Zahlborde: 2"));
        QVERIFY(!QFileInfo::exists(stale));
    }
};

ZB_CORE_TEST_MAIN(TestCli)
#include "tst_cli.moc"
