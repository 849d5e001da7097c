// zahlbord-cli run as a separate process in this test's private HOME:
// usage errors, export and import, backup, the instance lock and the lock
// beside the database, output files that would overwrite the data, file
// errors in German, and a protected database that is never left decrypted.

#include "CliRun.h"
#include "FakeSessionUi.h"
#include "TestMain.h"

#include "core/DataPlaces.h"
#include "core/Folders.h"
#include "core/IniFile.h"
#include "core/Session.h"
#include "core/SingleInstance.h"
#include "core/backup/Sicherung.h"
#include "core/store/DBCrypt.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"

#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <csignal>
#include <unistd.h>

using namespace zb;

namespace {

// Gives an empty array when the file cannot be opened. The tests compare these snapshots taken
// before and after a run, so a missing file reads the same as an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// DefaultDataDir() is joined to the file name with no separator, as the {data} placeholders below
// are too.
QString dbFile() { return DefaultDataDir() + QStringLiteral("Konvix.dbs"); }

// Opens its own SqliteDb, separate from Store(), and lists one book's booking texts in Nummer
// order. This lets a test check the bookings without depending on the file's bytes.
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

// sqlite_master gives a NULL sql for the indexes SQLite creates by itself, so only explicitly
// created indexes are listed, sorted by name.
QStringList indexes(const QString& path)
{
    SqliteDb db;
    db.Open(path);
    const QueryResult r = db.Query("SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL ORDER BY name");
    QStringList out;
    for (int i = 0; i < r.RecordCount(); ++i)
        out << r.Field(i, "name");
    return out;
}

// Unlike readAll, a failed open is a test failure; the number of bytes written is not checked.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The lock file that sits beside the database, as distinct from the instance lock.
QString lockFile() { return DatabaseLockFile(dbFile()); }

// Stands in for the main window of a program that holds the database.
using FakeUi = FakeSessionUi;

// Lists working folders carrying kArbeitsordnerPrefix in the runtime directory, plus entries in
// the data directory that match the prefix or ".*tmp*", hidden ones included. An empty list means
// a run left no scratch copy behind.
QStringList scratchLeft()
{
    const QString scratch = QLatin1String(kArbeitsordnerPrefix) + "*";
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).entryList({scratch}, QDir::Dirs | QDir::Hidden)
        + QDir(DefaultDataDir()).entryList({scratch, ".*tmp*"}, QDir::AllEntries | QDir::Hidden);
}
} // namespace

// m_out is one temporary folder for the whole test object and is not cleared between tests, so
// tests that reuse a name remove or overwrite it first.
class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_out;

private slots:
    void init()
    {
        // Every test starts from a fresh data directory and settings folder. The database holds
        // the two books Laden (RB00000001) and Werkstatt (RB00000002), both starting in 2010 and
        // without bookings.
        QDir(DefaultDataDir()).removeRecursively();
        QDir(SettingsFolderPath()).removeRecursively();
        QDir().mkpath(DocumentsRootPath());
        Store().Open(dbFile());
        QVERIFY(CreateTables());
        // Columns are upgraded after the tables exist, so the file has the same schema the program
        // works on.
        UpgradeColumns();
        for (const auto& [id, name] : {std::pair{"RB00000001", "Laden"}, std::pair{"RB00000002", "Werkstatt"}})
            Store().Exec("INSERT INTO tab_buecher (Buch_ID,Bezeichnung,Startjahr) VALUES (:I,:N,'2010')",
                         {{"I", QString::fromLatin1(id)}, {"N", QString::fromLatin1(name)}});
        // Store() is closed before any command runs, so this process holds no open connection to
        // the file.
        Store().Close();
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reason");
        // The expected reason is compared as a prefix only, since the usage text follows it.
        QTest::newRow("nothing") << QStringList{} << "Es wurde kein Befehl angegeben.";
        QTest::newRow("unknown command") << QStringList{"drucken"} << "Unbekannter Befehl \"drucken\".";
        QTest::newRow("export without year") << QStringList{"export", "--buch", "Laden", "--csv", "a.csv"}
                                             << "Die Option --jahr fehlt.";
        QTest::newRow("two-digit year") << QStringList{"export", "--buch", "Laden", "--jahr", "10", "--csv", "a.csv"}
                                        << "Das Jahr \"10\" ist keine vierstellige Jahreszahl.";
        QTest::newRow("value missing") << QStringList{"import", "--buch", "Laden", "--csv"}
                                       << "Zur Option --csv fehlt der Wert.";
        QTest::newRow("unknown option") << QStringList{"info", "--schnell"} << "Unbekannte Option \"--schnell\".";
        // Even with a value, --passwort is rejected, and the reason is checked by its start only.
        QTest::newRow("password on the command line")
            << QStringList{"info", "--passwort", "x"} << "Das Passwort wird nie auf der Befehlszeile angegeben";
        QTest::newRow("option of another command") << QStringList{"sichern", "--ziel", "/tmp/x", "--jahr", "2010"}
                                                    << "Die Option --jahr gilt nicht für den Befehl sichern.";
        QTest::newRow("twice") << QStringList{"sichern", "--ziel", "a", "--ziel=b"}
                               << "Die Option --ziel wurde mehrfach angegeben.";
        // The option reader the report and chart commands share with these.
        QTest::newRow("switch with a value") << QStringList{"sichern", "--ziel", "a", "--dokumente=ja"}
                                             << "Die Option --dokumente hat keinen Wert.";
        // The value of --passwort-fd is checked as soon as it is read, so "x" is reported before
        // the later unknown --schnell.
        QTest::newRow("descriptor checked at once") << QStringList{"info", "--passwort-fd", "x", "--schnell"}
                                                    << "Die Option --passwort-fd erwartet eine Nummer.";
        const QStringList report = {"report", "vereinfacht", "--buch", "Laden", "--von", "01.01.2024", "--bis",
                                    "31.12.2024"};
        // --firma may be given more than once, so the first error in this row is the missing
        // --pdf.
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
        QTest::newRow("chart: password") << chart + QStringList{"--passwort", "x"}
                                         << "Das Passwort wird nie auf der Befehlszeile angegeben";
        QTest::newRow("chart: descriptor checked at once")
            << chart + QStringList{"--passwort-fd", "x", "--hoehe", "5"} << "Die Option --passwort-fd erwartet eine Nummer.";
        // 5 lies outside the allowed range of 100 to 10000 pixels.
        QTest::newRow("chart: height") << chart + QStringList{"--hoehe", "5"}
                                       << "Die Option --hoehe erwartet eine Pixelzahl von 100 bis 10000.";
        QTest::newRow("sichern takes no password") << QStringList{"sichern", "--ziel", "a", "--passwort-fd", "3"}
                                                   << "Die Option --passwort-fd gilt nicht für den Befehl sichern.";
        QTest::newRow("takeover is a switch") << QStringList{"info", "--sperre-uebernehmen=ja"}
                                              << "Die Option --sperre-uebernehmen hat keinen Wert.";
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
        // A usage error must not touch the database; the file's bytes before and after the run are
        // compared.
        const QByteArray before = readAll(dbFile());
        const Run r = cli(args);
        // Exit code 1 marks a wrong call, and the usage text with "Aufruf:" follows the reason.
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
        // This process takes the instance lock the running program would hold, so every command
        // must exit with code 3.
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
        // No command in the loop created its output file or backup folder.
        QVERIFY(!QFileInfo::exists(csv));
        QVERIFY(!QFileInfo::exists(m_out.filePath("s")));
    }

    void exportImportRoundTrip()
    {
        const QString csv = m_out.filePath("laden.csv");
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Has a header line and two bookings. The first text holds a semicolon and doubled quotes
        // inside its quoted field; one booking has only an expense (500,00), the other only income
        // (119,00).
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
        // The export equals the imported file except for the Buch-Nr column, which is renumbered
        // per year: "1" becomes "20100001" and "2" becomes "20100002".
        QCOMPARE(readAll(back), readAll(csv).replace("\"1\";", "\"20100001\";").replace("\"2\";", "\"20100002\";"));

        // The "--option=value" form works like the separate value form.
        r = cli({"import", "--buch=Werkstatt", "--csv=" + back});
        QCOMPARE(r.code, 0);
        // The quotes and the semicolon inside the text survive export and import into the second
        // book.
        QCOMPARE(texte(dbFile(), "RB00000002"), (QStringList{QStringLiteral("Miete; \"Süd\""), "Ware"}));

        // A failing line: nothing is stored, the message names the line.
        QVERIFY(f.open(QIODevice::Append));
        f.write("\"3\";\"07.03.2010\";\"kaputt\";\"\";\"\";\"\";\"\";\"19,00\"\r\n");
        f.close();
        const QByteArray before = readAll(dbFile());
        r = cli({"import", "--buch", "Laden", "--csv", csv});
        // Code 2 marks a failed run. The database keeps its earlier bytes, so none of the three
        // lines was stored even though two of them were valid.
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err.trimmed(), QStringLiteral("Beim Importieren sind Fehler aufgetreten!\n"
                                                 "Zeile 4: Weder Einnahme noch Ausgabe ist angegeben."));
        QCOMPARE(readAll(dbFile()), before);
    }

    // An unknown book is a wrong call in every command; the files named
    // are reported with the reason in German and the system's text only
    // as a detail.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Each command reports an unknown book with code 1 and the same message.
        const QString keins = "Das Zahlbord \"Keins\" wurde nicht gefunden.";
        const QString csv = m_out.filePath("x.csv");
        QTest::newRow("export: unknown book") << QStringList{"export", "--buch", "Keins", "--jahr", "2010", "--csv", csv}
                                              << 1 << keins;
        QTest::newRow("import: unknown book") << QStringList{"import", "--buch", "Keins", "--csv", csv} << 1 << keins;
        QTest::newRow("report: unknown book")
            << QStringList{"report", "vereinfacht", "--buch", "Keins", "--von", "01.01.2010", "--bis", "31.12.2010",
                           "--pdf", m_out.filePath("x.pdf")}
            << 1 << keins;
        QTest::newRow("chart: unknown book")
            << QStringList{"chart", "jahresvergleich", "--buch", "Keins", "--png", m_out.filePath("x.png")} << 1
            << keins;
        // Book Laden has no bookings in 2030, so the export ends with code 2.
        QTest::newRow("empty year") << QStringList{"export", "--buch", "Laden", "--jahr", "2030", "--csv", csv} << 2
                                    << "Es sind keine Buchungen zum Exportieren vorhanden!";
        QTest::newRow("import: missing file")
            << QStringList{"import", "--buch", "Laden", "--csv", "/nicht/da.csv"} << 2
            << "Beim Importieren sind Fehler aufgetreten!\nDie Datei \"/nicht/da.csv\" konnte nicht gelesen werden. "
               "Die Datei oder der Ordner ist nicht vorhanden.\nSystemmeldung: ";
        QTest::newRow("import: a folder")
            << QStringList{"import", "--buch", "Laden", "--csv", m_out.path()} << 2
            << "Beim Importieren sind Fehler aufgetreten!\nDie Datei \"" + m_out.path()
                   + "\" konnte nicht gelesen werden. Dies ist ein Ordner, keine Datei.\nSystemmeldung: ";
        // Write targets that cannot be opened give code 1 here; a full disk during a chart gives
        // code 2 below.
        QTest::newRow("export: missing folder")
            << QStringList{"export", "--buch", "Laden", "--jahr", "2010", "--csv", "/nicht/da/x.csv"} << 1
            << "Die Datei \"/nicht/da/x.csv\" konnte nicht geschrieben werden. Die Datei oder der Ordner ist nicht "
               "vorhanden.\nSystemmeldung: ";
        QTest::newRow("chart: a folder")
            << QStringList{"chart", "jahresvergleich", "--buch", "Laden", "--png", m_out.path()} << 1
            << "Die Datei \"" + m_out.path() + "\" konnte nicht geschrieben werden. Dies ist ein Ordner, keine "
               "Datei.\nSystemmeldung: ";
        QTest::newRow("chart: disk full")
            << QStringList{"chart", "jahresvergleich", "--buch", "Laden", "--png", "/dev/full"} << 2
            << "Die Datei \"/dev/full\" konnte nicht geschrieben werden. Der Datenträger ist voll.\nSystemmeldung: ";
        // The row is added only for a user other than root, because root ignores the owner's
        // permission bits.
        if (::geteuid() != 0) {
            const QString closed = m_out.filePath("zu");
            QTest::newRow("export: no permission")
                << QStringList{"export", "--buch", "Laden", "--jahr", "2010", "--csv", closed + "/x.csv"} << 1
                << "Die Datei \"" + closed + "/x.csv\" konnte nicht geschrieben werden. Es fehlt die Berechtigung für "
                   "diesen Zugriff.\nSystemmeldung: ";
        }
        // No "Systemmeldung" line is expected here; the message ends with the German reason.
        QTest::newRow("import: a device")
            << QStringList{"import", "--buch", "Laden", "--csv", "/dev/zero"} << 2
            << "Beim Importieren sind Fehler aufgetreten!\nDie Datei \"/dev/zero\" konnte nicht gelesen werden. "
               "Dies ist keine gewöhnliche Datei.";
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        // "zu" is made again in every row and set to read and execute for the owner only, so
        // nothing can be created inside it.
        QVERIFY(QDir().mkpath(m_out.filePath("zu")));
        QFile::setPermissions(m_out.filePath("zu"), QFile::ReadOwner | QFile::ExeOwner);
        // A valid one-booking CSV is placed at x.csv, which the unknown-book rows name, so the
        // book is the only fault in those rows.
        writeFile(m_out.filePath("x.csv"), "kopf\r\n\"1\";\"05.03.2010\";\"Ware\";\"\";\"\";\"1,00\";\"\";\"19,00\"\r\n");
        // Snapshot for the non-import rows, whose database file must stay byte for byte the same.
        const QByteArray before = readAll(dbFile());
        const Run r = cli(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
        // The system's text stays on its own last line.
        if (message.endsWith("Systemmeldung: "))
            QCOMPARE(r.err.trimmed().count('\n'), message.count('\n'));
        // An import brings the schema up to date before it looks for the
        // book; the bookings stay as they were.
        if (args.first() == "import")
            QCOMPARE(texte(dbFile(), "RB00000001"), QStringList());
        else
            QCOMPARE(readAll(dbFile()), before);
    }

    // Every command works on another data directory with --daten.
    void dataDirOnEveryCommand()
    {
        // The copy's first book is renamed to Filiale. Only the copy knows that name, so a command
        // that used the configured database would fail with an unknown book.
        QTemporaryDir other;
        const QString db = other.filePath("Konvix.dbs");
        QVERIFY(QFile::copy(dbFile(), db));
        {
            SqliteDb s;
            s.Open(db);
            s.Exec("UPDATE tab_buecher SET Bezeichnung='Filiale' WHERE Buch_ID='RB00000001'");
        }
        const QString csv = m_out.filePath("filiale.csv");
        writeFile(csv, "kopf\r\n\"1\";\"05.03.2010\";\"Filialware\";\"\";\"\";\"2,00\";\"\";\"19,00\"\r\n");
        const QByteArray before = readAll(dbFile());
        Run r = cli({"import", "--buch", "Filiale", "--csv", csv, "--daten", other.path()});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(texte(db, "RB00000001"), QStringList{"Filialware"});
        r = cli({"export", "--buch", "Filiale", "--jahr", "2010", "--csv", m_out.filePath("f2.csv"), "--daten",
                 other.path()});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(readAll(m_out.filePath("f2.csv")).contains("Filialware"));
        r = cli({"info", "--daten", other.path()});
        QCOMPARE(r.code, 0);
        // info lists each book with its start year and number of bookings.
        QVERIFY2(r.out.contains("Filiale (ab 2010): 1 Buchungen"), qPrintable(r.out));
        r = cli({"sichern", "--ziel", m_out.filePath("fs"), "--daten", other.path()});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(texte(m_out.filePath("fs/Konvix.dbs"), "RB00000001"), QStringList{"Filialware"});
        // The configured database was not touched, nor its backup date.
        QCOMPARE(readAll(dbFile()), before);
        // A backup of another data directory records no backup date in the settings.
        QVERIFY(TIniFile(SettingsFilePath()).ReadString("BACKUP", "Date", QString()).isEmpty());
    }

    // A database of an older version gains the indexes the program makes
    // at start-up when the command line changes it.
    void importCreatesTheProgramsIndexes()
    {
        const QString reference = m_out.filePath("ref.dbs");
        // m_out persists between tests and QFile::copy does not overwrite, so an old reference is
        // removed first.
        QFile::remove(reference);
        QVERIFY(QFile::copy(dbFile(), reference));
        Store().Open(reference);
        // Running CreateIndexes on a copy gives the index list the program makes; the test first
        // checks that the database from init lacks it.
        CreateIndexes();
        Store().Close();
        const QStringList expected = indexes(reference);
        QVERIFY(!expected.isEmpty());
        QVERIFY(indexes(dbFile()) != expected);
        const QString csv = m_out.filePath("i.csv");
        writeFile(csv, "kopf\r\n\"1\";\"05.03.2010\";\"Ware\";\"\";\"\";\"1,00\";\"\";\"19,00\"\r\n");
        const Run r = cli({"import", "--buch", "Laden", "--csv", csv});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(indexes(dbFile()), expected);
    }

    // An output file is never one of the data's own files, however the
    // path is written; the database and the settings stay as they were.
    void outputOverDataRefused_data()
    {
        QTest::addColumn<QString>("command");
        // The placeholders are replaced by place() below; an empty workDir means the scratch
        // folder.
        QTest::addColumn<QString>("target");    // {data}: the data directory, {out}: a scratch folder
        QTest::addColumn<QString>("workDir");
        QTest::addColumn<QString>("link");      // "", "sym" or "hard": target is made a link to linkTo
        QTest::addColumn<QString>("linkTo");
        QTest::addColumn<bool>("refused");
        QTest::newRow("export: the database") << "export" << "{data}Konvix.dbs" << "" << "" << "" << true;
        QTest::newRow("export: relative") << "export" << "Konvix.dbs" << "{data}" << "" << "" << true;
        QTest::newRow("report: ./") << "report" << "./Konvix.dbs" << "{data}" << "" << "" << true;
        // This row names the database by way of the parent folder instead of a direct path.
        QTest::newRow("chart: through the parent") << "chart" << "../Zahlbord 3/Konvix.dbs" << "{data}" << ""
                                                   << "" << true;
        QTest::newRow("report: symbolic link") << "report" << "{out}link.pdf" << "" << "sym" << "{data}Konvix.dbs"
                                               << true;
        QTest::newRow("chart: hard link") << "chart" << "{out}hart.png" << "" << "hard" << "{data}Konvix.dbs" << true;
        // No journal exists yet, but the name is still refused, because SQLite would create it
        // next to the database.
        QTest::newRow("export: journal yet to come") << "export" << "{data}Konvix.dbs-journal" << "" << "" << ""
                                                     << true;
        // A symbolic link to a wal file that does not yet exist is refused as well.
        QTest::newRow("chart: link to the coming wal file")
            << "chart" << "{out}wal.png" << "" << "sym" << "{data}Konvix.dbs-wal" << true;
        QTest::newRow("report: the settings file") << "report" << SettingsFilePath() << "" << "" << "" << true;
        QTest::newRow("export: the lock file") << "export" << "{data}Konvix.dbs.lock" << "" << "" << "" << true;
        // A new file in the data directory that is none of the data's own files is allowed.
        QTest::newRow("export: a file beside") << "export" << "{data}Laden.csv" << "" << "" << "" << false;
        QTest::newRow("chart: relative, elsewhere") << "chart" << "bild.png" << "{out}" << "" << "" << false;
    }
    void outputOverDataRefused()
    {
        QFETCH(QString, command);
        QFETCH(QString, target);
        QFETCH(QString, workDir);
        QFETCH(QString, link);
        QFETCH(QString, linkTo);
        QFETCH(bool, refused);
        // The targets folder is cleared in each row, so links and outputs from earlier rows cannot
        // interfere.
        const QString out = m_out.filePath("ziele/");
        QDir(out).removeRecursively();
        QVERIFY(QDir().mkpath(out));
        auto place = [&](QString p) { return p.replace("{data}", DefaultDataDir()).replace("{out}", out); };
        target = place(target);
        workDir = workDir.isEmpty() ? out : place(workDir);
        Store().Open(dbFile());
        // One booking in 2010 gives the export, the report and the chart something to write, so an
        // accepted target is not empty.
        Store().Exec("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, Kategorie, Betrag, "
                     "Steuer, Buchungsart) VALUES ('BU00000001','RB00000001','20100001','2010-03-05','Ware','',"
                     "'119.00','19',1)");
        Store().Close();
        QVERIFY(QDir().mkpath(SettingsFolderPath()));
        // The settings file must exist with content so that it can be compared after the run.
        QVERIFY(TIniFile(SettingsFilePath()).WriteString("CONFIG", "Waehrung", "EUR"));
        if (link == "sym")
            QVERIFY(QFile::link(place(linkTo), target));
        else if (link == "hard")
            QCOMPARE(::link(QFile::encodeName(place(linkTo)).constData(), QFile::encodeName(target).constData()), 0);
        const QByteArray db = readAll(dbFile());
        const QByteArray settings = readAll(SettingsFilePath());
        QVERIFY(!settings.isEmpty());
        QStringList args;
        if (command == "export")
            args = {"export", "--buch", "Laden", "--jahr", "2010", "--csv", target};
        else if (command == "report")
            args = {"report", "vereinfacht", "--buch", "Laden", "--von", "01.01.2010", "--bis", "31.12.2010", "--pdf",
                    target};
        else
            args = {"chart", "jahresvergleich", "--buch", "Laden", "--png", target};
        // Runs in workDir, so relative targets such as "./Konvix.dbs" resolve against it.
        const Run r = cliIn(workDir, args);
        if (refused) {
            QCOMPARE(r.code, 1);
            // The message repeats the target as it was written on the command line.
            QVERIFY2(r.err.startsWith("Die Datei \"" + target + "\" gehört zu den Daten von Zahlbord 3"),
                     qPrintable(r.err));
            QVERIFY(r.out.isEmpty());
        } else {
            QVERIFY2(r.code == 0, qPrintable(r.err));
            // A relative target is resolved against workDir before its size is checked.
            QVERIFY(QFileInfo(QDir(workDir).filePath(target)).size() > 0);
        }
        QCOMPARE(readAll(dbFile()), db);
        QCOMPARE(texte(dbFile(), "RB00000001"), QStringList{"Ware"});
        QCOMPARE(readAll(SettingsFilePath()), settings);
        // Whether refused or not, the run leaves no journal, wal or lock file beside the database.
        QVERIFY(!QFileInfo::exists(dbFile() + "-journal"));
        QVERIFY(!QFileInfo::exists(dbFile() + "-wal"));
        QVERIFY(!QFileInfo::exists(lockFile()));
    }

    // While the program holds the database, every command is refused with
    // the holder named, and works again once the program has ended.
    void refusedWhileSessionHoldsTheDatabase()
    {
        // The global application state is reset so the session starts as a fresh program would.
        App() = AppState{};
        FakeUi ui;
        auto session = std::make_unique<Session>(ui);
        // Startup takes the lock file beside the database, which stands for the running program.
        QVERIFY(session->Startup());
        QVERIFY(QFileInfo::exists(lockFile()));
        // The holder is named by this computer's host name, followed by the user.
        const QString holder = "Die Datenbank wird gerade verwendet:\nRechner \"" + QSysInfo::machineHostName()
            + "\", Benutzer \"";
        const QString csv = m_out.filePath("s.csv");
        for (const QStringList& args : {QStringList{"info"},
                                        QStringList{"export", "--buch", "Laden", "--jahr", "2010", "--csv", csv},
                                        QStringList{"sichern", "--ziel", m_out.filePath("ss")},
                                        QStringList{"info", "--sperre-uebernehmen"}}) {
            const Run r = cli(args);
            QCOMPARE(r.code, 3);
            QVERIFY2(r.err.startsWith(holder), qPrintable(r.err));
            QVERIFY2(r.err.contains("Programm \"Zahlbord 3\", seit "), qPrintable(r.err));
        }
        QVERIFY(!QFileInfo::exists(csv));
        // Ending the session removes the lock file, after which info works again.
        session.reset();
        QVERIFY(!QFileInfo::exists(lockFile()));
        QCOMPARE(cli({"info"}).code, 0);
    }

    // Two commands from two computers (each its own settings folder) on one
    // data directory: the second is refused while the first works.
    void secondRunOnTheSameDatabaseRefused()
    {
        // The database is encrypted, so the first run stops to read the password from stdin while
        // it holds the lock.
        QVERIFY(DBEncrypt(dbFile(), "geheim"));
        const QString csv = m_out.filePath("z.csv");
        writeFile(csv, "kopf\r\n\"1\";\"05.03.2010\";\"Erster\";\"\";\"\";\"1,00\";\"\";\"19,00\"\r\n");
        QProcess first;
        // --daten names the data directory on purpose, so the second run, which has other
        // settings, reaches the same database.
        QVERIFY(startCli(first, {"import", "--buch", "Laden", "--csv", csv, "--passwort-fd", "0", "--daten",
                                 DefaultDataDir()},
                         QByteArray(), true));
        // It holds the lock while it waits for the password.
        QElapsedTimer t;
        t.start();
        // Polls every 20 ms for at most 30 seconds until the first run has written its lock.
        while (!QFileInfo::exists(lockFile()) && t.elapsed() < 30000)
            QThread::msleep(20);
        QVERIFY(QFileInfo::exists(lockFile()));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString home = m_out.filePath("pc2");
        QVERIFY(QDir().mkpath(home + "/runtime"));
        // The runtime folder is given owner-only permissions before it is used as XDG_RUNTIME_DIR.
        QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The second run has its own config and runtime folders, acting as another computer, but
        // the same host name, so the message still names this host.
        env.insert("XDG_CONFIG_HOME", home + "/config");
        env.insert("XDG_RUNTIME_DIR", home + "/runtime");
        const QStringList second = {"export", "--buch", "Laden", "--jahr", "2010", "--csv", m_out.filePath("z2.csv"),
                                    "--daten", DefaultDataDir()};
        Run r = cliIn(m_out.path(), second, env);
        QCOMPARE(r.code, 3);
        QVERIFY2(r.err.startsWith("Die Datenbank wird gerade verwendet:\nRechner \"" + QSysInfo::machineHostName()),
                 qPrintable(r.err));
        // The holder shown is the command-line program, not the main program.
        QVERIFY2(r.err.contains("Programm \"zahlbord-cli\""), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(m_out.filePath("z2.csv")));

        // Sending the password and closing stdin lets the first run finish; its lock then goes,
        // and the second computer's info succeeds.
        first.write("geheim\n");
        first.closeWriteChannel();
        r = finished(first);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(lockFile()));
        r = cliIn(m_out.path(), {"info", "--daten", DefaultDataDir()}, env);
        QCOMPARE(r.code, 0);
    }

    // A lock left behind is named and refused; --sperre-uebernehmen takes
    // it over, and the lock goes with the run.
    void leftBehindLock_data()
    {
        QTest::addColumn<QByteArray>("lock");
        QTest::addColumn<QString>("shown");
        // A lock from another host is shown field by field, with its time as "05.03.2026 14:12
        // Uhr", followed by a question for the user about that computer.
        QTest::newRow("another computer")
            << QByteArray("Zahlbord 3 Sperre\nRechner=buero-pc\nBenutzer=anna\nProgramm=Zahlbord 3\n"
                          "Zeit=2026-03-05T14:12:00\nPID=4711\nBoot=x\nStart=1\nKennung=abc\n")
            << "Rechner \"buero-pc\", Benutzer \"anna\", Programm \"Zahlbord 3\", seit 05.03.2026 14:12 Uhr\n\nOb "
               "das Programm dort noch läuft";
        // The host name matches this machine but the Boot value does not, so the lock is reported
        // as left by a run that was not ended properly.
        QTest::newRow("this computer, before a restart")
            << QByteArray("Zahlbord 3 Sperre\nRechner=" + QSysInfo::machineHostName().toUtf8()
                          + "\nBenutzer=anna\nProgramm=zahlbord-cli\nZeit=2026-03-05T14:12:00\nPID=4711\n"
                            "Boot=frueher\nStart=1\nKennung=abc\n")
            << "Das Programm wurde dort nicht regulär beendet.";
        // A lock file of NUL bytes is still shown, with its holder given as unknown.
        QTest::newRow("unreadable") << QByteArray("\0\0\0") << "unbekannt (die Sperrdatei ist unvollständig)";
    }
    void leftBehindLock()
    {
        QFETCH(QByteArray, lock);
        QFETCH(QString, shown);
        writeFile(lockFile(), lock);
        Run r = cli({"info"});
        QCOMPARE(r.code, 3);
        QVERIFY2(r.err.startsWith("Die Datenbank ist gesperrt:\n"), qPrintable(r.err));
        QVERIFY2(r.err.contains(shown), qPrintable(r.err));
        QVERIFY2(r.err.trimmed().endsWith("Mit der Option --sperre-uebernehmen wird die Sperre übernommen."),
                 qPrintable(r.err));
        QVERIFY(!r.out.contains("Zahlborde"));
        // A refused run leaves the foreign lock exactly as it was.
        QCOMPARE(readAll(lockFile()), lock);
        // With --sperre-uebernehmen the run succeeds. Afterwards no lock file and no "*.alt-*"
        // file remain in the data directory.
        r = cli({"info", "--sperre-uebernehmen"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("Zahlborde: 2"));
        QVERIFY(!QFileInfo::exists(lockFile()));
        QCOMPARE(QDir(DefaultDataDir()).entryList({"*.alt-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    void backupWithDocuments()
    {
        // A document is placed in the documents folder of book Laden.
        QFile doc(DocumentsRootPath() + "Laden/beleg.pdf");
        QDir().mkpath(DocumentsRootPath() + "Laden");
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.write("pdf");
        doc.close();
        const QString target = m_out.filePath("sicherung");
        const Run r = cli({"sichern", "--ziel", target, "--dokumente"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith("Die Datensicherung wurde erfolgreich abgeschlossen."));
        // --dokumente copies the documents into a Dokumente folder of the target, keeping the
        // book's subfolder.
        QCOMPARE(readAll(target + "/Dokumente/Laden/beleg.pdf"), QByteArray("pdf"));
        QCOMPARE(texte(target + "/Konvix.dbs", "RB00000001"), texte(dbFile(), "RB00000001"));
        // A backup of the configured data directory records its date under BACKUP/Date in
        // Konvix.ini.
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

        // The password is read from descriptor 0, which is stdin. A wrong one gives code 2 and
        // leaves the encrypted file unchanged.
        Run r = cli({"import", "--buch", "Laden", "--csv", csv, "--passwort-fd", "0"}, "falsch\n");
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err.trimmed(), QStringLiteral("Fehler beim Entschlüsseln der Datenbank!"));
        QCOMPARE(readAll(dbFile()), encrypted);

        // Without --passwort-fd a protected database cannot be opened, and the error names the
        // option.
        r = cli({"import", "--buch", "Laden", "--csv", csv});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("--passwort-fd"), qPrintable(r.err));

        r = cli({"import", "--buch", "Laden", "--csv", csv, "--passwort-fd", "0"}, "geheim\n");
        QCOMPARE(r.code, 0);
        // After a changing command the live file is still marked as encrypted, and no decrypted
        // working copy remains.
        QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateEncrypted));
        QVERIFY(scratchLeft().isEmpty());

        const QByteArray after = readAll(dbFile());
        const QString back = m_out.filePath("p2.csv");
        r = cli({"export", "--buch", "Laden", "--jahr", "2010", "--csv", back, "--passwort-fd", "0"}, "geheim\n");
        QCOMPARE(r.code, 0);
        QVERIFY(readAll(back).contains("\"gesch\xFCtzt\""));
        // The export only reads, so the encrypted file keeps the bytes it had after the import.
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
        // About 3000 blobs of 10000 bytes each make the file roughly 30 MB, so decrypting takes
        // long enough for the signal to arrive while the copy exists.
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
        // SIGTERM is sent once a working folder with kArbeitsordnerPrefix appears in the runtime
        // directory; the result tells whether the signal was sent.
        const bool signalled = signalWhen(p, SIGTERM, [&] {
            return !runtime.entryList({QLatin1String(kArbeitsordnerPrefix) + "*"}, QDir::Dirs | QDir::Hidden).isEmpty();
        });
        QVERIFY(p.waitForFinished(30000));
        // If the run finished before the folder was seen, nothing about the signal can be checked.
        if (!signalled)
            QSKIP("the run ended before the signal could be sent");
        // The process ends as if killed by the signal, 128 + 15 = 143 on Linux, after it has
        // removed the copy and the lock.
        QCOMPARE(p.exitCode(), 128 + SIGTERM);
        QVERIFY2(scratchLeft().isEmpty(), qPrintable(scratchLeft().join(", ")));
        QVERIFY(!QFileInfo::exists(lockFile()));
        QCOMPARE(readAll(dbFile()), encrypted);
    }

    // A working folder left by a killed run goes at the next run.
    void staleWorkingFolderRemoved()
    {
        // Builds a working folder the way a killed run would leave it: prefix, marker file with
        // its content, and a database copy.
        const QString stale = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/" + QLatin1String(kArbeitsordnerPrefix) + "abc123";
        QVERIFY(QDir().mkpath(stale));
        QFile mark(stale + "/" + QLatin1String(kArbeitsordnerMarke));
        QVERIFY(mark.open(QIODevice::WriteOnly));
        mark.write(kArbeitsordnerMarkeInhalt);
        mark.close();
        QFile f(stale + "/Konvix.dbs");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const Run r = cli({"info"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("Zahlborde: 2"));
        // The next ordinary run succeeds and removes the stale folder.
        QVERIFY(!QFileInfo::exists(stale));
    }
};

ZB_CORE_TEST_MAIN(TestCli)
#include "tst_cli.moc"
