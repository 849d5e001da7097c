// Backup and restore of the database and the documents: the folder rules,
// encryption of the copy, the documents mirror, and that a failure at any
// step leaves the live data and the last good backup complete.

#include "TestFiles.h"
#include "StoreErrorOf.h"
#include "TestMain.h"

#include "core/backup/Sicherung.h"
#include "core/store/DBCrypt.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"

#include <QDirIterator>
#include <QTemporaryDir>

using namespace zb;

namespace {

// The booking texts of a plain database file, and whether it is sound.
QStringList texte(const QString& path, bool* sound = nullptr)
{
    SqliteDb db;
    db.Open(path);
    // The helper opens its own connection instead of the shared Store(), so it reads the file as
    // it lies on disk; the file counts as sound only when SQLite's integrity check answers exactly
    // "ok".
    if (sound)
        *sound = db.Query("PRAGMA integrity_check").Field(0, "integrity_check") == "ok";
    // Ordering by Buchung_ID gives insertion order because addBooking pads the number to eight
    // digits, so text order matches numeric order (BU00000002 sorts before BU00000010).
    const QueryResult r = db.Query("SELECT Buchungstext FROM tab_buchungen ORDER BY Buchung_ID");
    QStringList out;
    for (int i = 0; i < r.RecordCount(); ++i)
        out << r.Field(i, "Buchungstext");
    return out;
}

// The next number is the row count plus one, which is the next free number while rows are added
// only through this helper: with two rows, n = 3 gives Id "BU00000003" and Nummer "20100003" (year
// 2010, then n padded to four digits).
void addBooking(const QString& text)
{
    const int n = Store().Query("SELECT COUNT(*) N FROM tab_buchungen").Field(0, "N").toInt() + 1;
    Store().Exec("INSERT INTO tab_buchungen (Buchung_ID,Buch_ID,Nummer,Datum,Buchungstext,Kategorie,Beleg,Betrag,"
                 "Steuer,Buchungsart,Storno,Dokument) VALUES (:Id,'RB00000001',:Nr,'2010-01-01',:T,'','','1.00',"
                 "'19.00',1,0,'')",
                 {{"Id", QStringLiteral("BU%1").arg(n, 8, 10, QLatin1Char('0'))},
                  {"Nr", QStringLiteral("2010%1").arg(n, 4, 10, QLatin1Char('0'))},
                  {"T", text}});
}

// The text of the store error fn throws; a marker when it throws none.
template <typename Fn>
QString fehlerText(Fn&& fn)
{
    // Turning "nothing thrown" into a marker string lets QCOMPARE report a missing error as a
    // readable mismatch instead of touching an empty optional.
    const std::optional<EStoreError> e = StoreErrorOf(std::forward<Fn>(fn));
    return e ? e->Text() : QStringLiteral("<kein Fehler>");
}

QStringList leftovers(const QString& dir)
{
    QStringList out;
    // The walk goes into subfolders and includes hidden entries, so dot-named leftovers are found
    // too; every path whose name looks like a temporary, set-aside or work-folder entry is
    // collected, and an empty list means none are left.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString name = it.fileName();
        if (name.contains("tmp") || name.endsWith(".neu") || name.endsWith(".alt") || name.endsWith(".vorher")
            || name.endsWith(".wiederherstellung") || name.startsWith(QLatin1String(kArbeitsordnerPrefix)))
            out << p;
    }
    return out;
}
} // namespace

// Each test starts from init's fresh temporary tree: a live database with two bookings, a
// documents root inside the data folder holding four files (two of them dot-named), and a backup
// target beside it that no backup has created yet.
class TestBackup : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    // The live locations handed to every backup and restore call; tests that need another
    // documents root change a copy and leave this one alone.
    TDatenOrte m_orte;
    QString m_backup;

    // Reopens the shared store on the live file after a restore callback has closed it.
    void openLive() { Store().Open(m_orte.dbFile); }

private slots:
    void init()
    {
        // The stage hook is global, so it is cleared first; a hook left by a failed earlier test
        // would otherwise refuse steps here.
        SetSicherungStageHook({});
        m_tmp = std::make_unique<QTemporaryDir>();
        const QString root = m_tmp->path();
        m_orte.dataDir = root + "/Zahlbord 3/";
        m_orte.dbFile = m_orte.dataDir + "Konvix.dbs";
        m_orte.documentsRoot = root + "/Zahlbord 3/Dokumente/";
        m_backup = root + "/Sicherung";
        // mkpath also creates the data folder, because the documents root lies inside it.
        QDir().mkpath(m_orte.documentsRoot);
        openLive();
        QVERIFY(CreateTables());
        addBooking("erste");
        addBooking("zweite");
        // These four files are the ones a first backup with documents copies, which is why such a
        // backup reports four.
        writeFile(m_orte.documentsRoot + "Laden/rechnung.pdf", "pdf-1");
        writeFile(m_orte.documentsRoot + "Laden/2010/scan.jpg", "jpg-1");
        writeFile(m_orte.documentsRoot + "Laden/.versteckt", "x");
        writeFile(m_orte.documentsRoot + ".verborgen/a.txt", "x");
    }
    void cleanup()
    {
        // The hook is cleared and the store is closed before the temporary tree is deleted, so the
        // tree is removed with no connection still open on its database.
        SetSicherungStageHook({});
        Store().Close();
        m_tmp.reset();
    }

    void sameFolderRefused_data()
    {
        // Each row spells the live data folder another way: plain, with a trailing slash, in other
        // letter case, and through a symbolic link; every spelling must be refused.
        QTest::addColumn<QString>("suffix");
        QTest::newRow("same") << "";
        QTest::newRow("trailing slash") << "/";
        QTest::newRow("letter case") << "UPPER";
        QTest::newRow("link") << "LINK";
    }
    void sameFolderRefused()
    {
        QFETCH(QString, suffix);
        // chopped(1) drops the trailing slash of "…/Zahlbord 3/", so the "same" row passes the
        // path without it and the "/" row adds it back.
        QString dir = m_orte.dataDir.chopped(1) + (suffix == "/" ? "/" : "");
        if (suffix == "UPPER")
            dir = m_tmp->path() + "/ZAHLBORD 3";
        if (suffix == "LINK") {
            dir = m_tmp->path() + "/verweis";
            QVERIFY(QFile::link(m_orte.dataDir.chopped(1), dir));
        }
        // A byte snapshot of the live database, compared at the end to show the refusal wrote
        // nothing.
        const QByteArray before = readAll(m_orte.dbFile);
        QCOMPARE(fehlerText([&] { DatenSichern(m_orte, dir, QString(), true); }),
                 QStringLiteral("Backup- und Datenverzeichnis dürfen nicht identisch sein!"));
        bool closed = false;
        QCOMPARE(fehlerText([&] {
                     // The second callback-set member would close the store; it must never run,
                     // because the folder check comes before any close.
                     DatenWiederherstellen(m_orte, dir, QString(), false, {[&] { closed = true; return true; }, {}, {}});
                 }),
                 QStringLiteral("Backup- und Datenverzeichnis dürfen nicht identisch sein!"));
        QVERIFY(!closed);
        QCOMPARE(readAll(m_orte.dbFile), before);
    }

    void plainBackupIntoNewFolder()
    {
        // The target and its missing parent folder are both created; with the documents flag false
        // no Dokumente folder appears next to the copy.
        DatenSichern(m_orte, m_backup + "/neu/tief", QString(), false);
        const QString copy = m_backup + "/neu/tief/Konvix.dbs";
        QCOMPARE(DBEncryptionState(copy), QString::fromLatin1(kDBStateUnencrypted));
        bool sound = false;
        QCOMPARE(texte(copy, &sound), (QStringList{"erste", "zweite"}));
        QVERIFY(sound);
        QVERIFY(!QFileInfo::exists(m_backup + "/neu/tief/Dokumente"));
    }

    // With a password the backup is encrypted, the live file is the same
    // plain file as before (the open connection goes on working), and no
    // plain copy is left anywhere.
    void passwordBackupIsEncrypted()
    {
        const QByteArray live = readAll(m_orte.dbFile);
        // The blanks around the password are dropped: the copy decrypts below with "geheim".
        DatenSichern(m_orte, m_backup, QStringLiteral(" geheim "), false);
        const QString copy = m_backup + "/Konvix.dbs";
        QCOMPARE(DBEncryptionState(copy), QString::fromLatin1(kDBStateEncrypted));
        QCOMPARE(readAll(m_orte.dbFile), live);
        // The raw bytes of the encrypted copy must not contain a booking text in plain form.
        QVERIFY(!readAll(copy).contains("zweite"));
        addBooking("dritte");   // the store still works on the live file
        // Only the database file may lie in the backup folder, so no plain intermediate copy or
        // other working file remains beside it.
        QCOMPARE(QDir(m_backup).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Konvix.dbs"});
        // No work folder carrying the work-folder prefix may be left in the runtime directory
        // after the encrypted copy is made.
        QVERIFY(QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).entryList({QLatin1String(kArbeitsordnerPrefix) + "*"}, QDir::Dirs | QDir::Hidden).isEmpty());
        // DBDecrypt works on the file in place, so a probe copy is decrypted and the backup itself
        // stays encrypted.
        QVERIFY(QFile::copy(copy, m_tmp->path() + "/probe.dbs"));
        QVERIFY(DBDecrypt(m_tmp->path() + "/probe.dbs", "geheim"));
        QCOMPARE(texte(m_tmp->path() + "/probe.dbs"), (QStringList{"erste", "zweite"}));
    }

    // The program not running: an encrypted live file goes into the backup
    // as it is, without a password.
    void encryptedLiveFileCopiedAsIs()
    {
        // Closing the store models the program not running; the live file is then encrypted in
        // place.
        Store().Close();
        QVERIFY(DBEncrypt(m_orte.dbFile, "geheim"));
        const QByteArray live = readAll(m_orte.dbFile);
        DatenSichern(m_orte, m_backup, QString(), false);
        // The backup must be byte-identical to the encrypted live file, which is neither decrypted
        // nor encrypted again.
        QCOMPARE(readAll(m_backup + "/Konvix.dbs"), live);
        QCOMPARE(readAll(m_orte.dbFile), live);
    }

    // A second backup replaces the database; the documents are mirrored by
    // modification time and nothing is removed from the backup.
    void secondBackupAndDocumentMirror()
    {
        TSicherungsErgebnis r = DatenSichern(m_orte, m_backup, QString(), true);
        // All four documents are copied, the two dot-named entries among them.
        QCOMPARE(r.dokumenteKopiert, 4);
        const QString docs = m_backup + "/Dokumente/";
        // Dot-named documents and folders are documents too.
        QCOMPARE(tree(docs).keys(),
                 (QStringList{".verborgen/a.txt", "Laden/.versteckt", "Laden/2010/scan.jpg", "Laden/rechnung.pdf"}));
        // The copy keeps the source's modification time, which is what the next backup compares.
        QCOMPARE(QFileInfo(docs + "Laden/rechnung.pdf").lastModified(),
                 QFileInfo(m_orte.documentsRoot + "Laden/rechnung.pdf").lastModified());

        addBooking("dritte");
        // Between the two runs a booking is added, one document is deleted in the live root, and
        // another gets new content.
        QVERIFY(QFile::remove(m_orte.documentsRoot + "Laden/rechnung.pdf"));
        writeFile(m_orte.documentsRoot + "Laden/2010/scan.jpg", "jpg-2");
        QFile f(m_orte.documentsRoot + "Laden/2010/scan.jpg");
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The time is set an hour back, so the live scan is older than its copy in the backup, yet
        // it is still copied: any difference in modification time counts, not only a newer one.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        f.close();
        r = DatenSichern(m_orte, m_backup, QString(), true);
        // Only the rewritten scan is copied; the three unchanged files are skipped and the deleted
        // invoice is not counted.
        QCOMPARE(r.dokumenteKopiert, 1);
        QCOMPARE(readAll(docs + "Laden/2010/scan.jpg"), QByteArray("jpg-2"));
        // The invoice deleted in the live root survives in the backup with its old content.
        QCOMPARE(readAll(docs + "Laden/rechnung.pdf"), QByteArray("pdf-1"));
        QCOMPARE(texte(m_backup + "/Konvix.dbs"), (QStringList{"erste", "zweite", "dritte"}));
        QVERIFY(leftovers(m_backup).isEmpty());
    }

    // A backup with documents may lie neither inside the documents root
    // nor in the folder that holds it (its mirror would be the root).
    void backupAtDocumentsRootRefused_data()
    {
        // Targets are relative to the temporary root; rows for paths that do not exist yet show
        // that the check needs no existing folder.
        QTest::addColumn<QString>("target");   // below the folder "Belege" that holds the root
        QTest::addColumn<QString>("meldung");
        const QString inside = QStringLiteral("Die Datensicherung darf nicht im Dokumente-Verzeichnis liegen!");
        const QString holding = QStringLiteral(
            "Die Dokumente können nicht in dieses Verzeichnis gesichert werden, weil es das Dokumente-Verzeichnis "
            "enthält. Bitte wählen Sie ein anderes Verzeichnis für die Datensicherung.");
        QTest::newRow("inside") << "Belege/Dokumente/Sicherung" << inside;
        QTest::newRow("inside, not yet made") << "Belege/Dokumente/neu/tief" << inside;
        QTest::newRow("holding folder") << "Belege" << holding;
        QTest::newRow("holding folder, slash") << "Belege/" << holding;
        QTest::newRow("holding folder through a link") << "verweis" << holding;
    }
    void backupAtDocumentsRootRefused()
    {
        QFETCH(QString, target);
        QFETCH(QString, meldung);
        TDatenOrte orte = m_orte;
        // The documents root is moved to Belege/Dokumente in a copy of the locations, so the link
        // and the holding folder are under this test's control.
        orte.documentsRoot = m_tmp->path() + "/Belege/Dokumente/";
        writeFile(orte.documentsRoot + "Laden/rechnung.pdf", "pdf-1");
        QVERIFY(QFile::link(m_tmp->path() + "/Belege", m_tmp->path() + "/verweis"));
        // The unchanged tree after the refusal shows nothing was written under Belege, not even a
        // database copy, so the check runs before any file is written.
        const auto before = tree(m_tmp->path() + "/Belege");
        QCOMPARE(fehlerText([&] { DatenSichern(orte, m_tmp->path() + "/" + target, QString(), true); }), meldung);
        QCOMPARE(tree(m_tmp->path() + "/Belege"), before);
        // Copying only the documents refuses the same targets; here it is checked only that a
        // store error is thrown.
        QVERIFY(StoreErrorOf([&] { DokumenteSichern(orte.documentsRoot, m_tmp->path() + "/" + target); }));
        QCOMPARE(tree(m_tmp->path() + "/Belege"), before);
    }

    // A document whose name is as long as the system allows is backed up
    // and restored; a document that cannot be copied is named.
    void longNamesAndFailedDocumentNamed()
    {
        // 251 letters plus ".pdf" make 255 ASCII characters, so 255 bytes, which leaves no room
        // for any suffix added to the name.
        const QString longName = QString(251, QLatin1Char('b')) + ".pdf";   // 255 bytes
        writeFile(m_orte.documentsRoot + "Laden/" + longName, "lang");
        DatenSichern(m_orte, m_backup, QString(), true);
        QCOMPARE(readAll(m_backup + "/Dokumente/Laden/" + longName), QByteArray("lang"));
        QVERIFY(leftovers(m_backup).isEmpty());

        QVERIFY(QFile::remove(m_orte.documentsRoot + "Laden/" + longName));
        // Restore with documents; the close callback really closes the store, so openLive has to
        // follow.
        DatenWiederherstellen(m_orte, m_backup, QString(), true, {[] { Store().Close(); return true; }, {}, {}});
        QCOMPARE(readAll(m_orte.documentsRoot + "Laden/" + longName), QByteArray("lang"));
        openLive();

        // A folder where the backup's copy should go: that one file fails.
        writeFile(m_orte.documentsRoot + "Laden/rechnung.pdf", "pdf-2");
        QVERIFY(QFile::remove(m_backup + "/Dokumente/Laden/rechnung.pdf"));
        // A folder now takes the copy's place, so writing the invoice there fails; the message
        // names the file relative to the documents root.
        writeFile(m_backup + "/Dokumente/Laden/rechnung.pdf/innen", "x");
        QCOMPARE(fehlerText([&] { DatenSichern(m_orte, m_backup, QString(), true); }),
                 QStringLiteral("Die Dokumente konnten nicht gesichert werden!\n\nFolgende Datei konnte nicht "
                                "kopiert werden:\nLaden/rechnung.pdf"));
        // Even after the failed copy no temporary or set-aside entry is left in the backup.
        QVERIFY(leftovers(m_backup).isEmpty());
    }

    void missingDocumentsRoot()
    {
        // A backup with documents needs the documents root to exist; without it the backup is
        // refused.
        QVERIFY(QDir(m_orte.documentsRoot).removeRecursively());
        QCOMPARE(fehlerText([&] { DatenSichern(m_orte, m_backup, QString(), true); }),
                 QStringLiteral("Das Dokumente-Verzeichnis wurde nicht gefunden!"));
    }

    // A failure at each step of a backup leaves the last good backup as it
    // was (or, for a document, the database already renewed) and no
    // temporary file.
    void backupFaults_data()
    {
        QTest::addColumn<QString>("stage");
        // The hook refuses exactly the stage named in the row; the password rows show that
        // encrypting the copy takes the same failure paths.
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("meldung");
        // The refused step leaves no errno: the reason is the general one,
        // and the file named is the backup's database file.
        const QString file = QStringLiteral("\n\nDie Datei \"%1/Konvix.dbs\" konnte nicht geschrieben werden. Beim "
                                            "Zugriff auf den Datenträger ist ein Fehler aufgetreten.");
        // %1 is filled with the backup folder when the text is compared.
        const QString copy = QStringLiteral("Fehler beim Kopieren der Sicherungsdaten!") + file;
        const QString rename = QStringLiteral("Die alte Sicherungsdatei konnte nicht ersetzt werden!") + file;
        QTest::newRow("db written") << "db-temp" << "" << copy;
        QTest::newRow("db written, password") << "db-temp" << "geheim" << copy;
        QTest::newRow("db rename") << "db-rename" << "" << rename;
        QTest::newRow("db rename, password") << "db-rename" << "geheim" << rename;
        // The first backup here holds no documents, so all five live documents (four from init
        // plus neu.txt) must be copied; each copy step is refused, the first file is named, and
        // the other four are counted.
        QTest::newRow("document copy") << "doc-copy" << ""
                                       << "Die Dokumente konnten nicht gesichert werden!\n\nFolgende Datei konnte "
                                          "nicht kopiert werden:\n.verborgen/a.txt\n(und 4 weitere)";
    }
    void backupFaults()
    {
        QFETCH(QString, stage);
        QFETCH(QString, password);
        QFETCH(QString, meldung);
        // The last good backup: database only, its bytes kept for comparison.
        DatenSichern(m_orte, m_backup, QString(), false);
        const QByteArray old = readAll(m_backup + "/Konvix.dbs");
        addBooking("dritte");
        writeFile(m_orte.documentsRoot + "Laden/neu.txt", "neu");
        // The hook gets each stage name and refuses a step by returning false; the lambda captures
        // stage by reference, which stays valid for the whole call.
        SetSicherungStageHook([&](const char* s) { return stage != QLatin1String(s); });
        const std::optional<EStoreError> e = StoreErrorOf([&] { DatenSichern(m_orte, m_backup, password, true); });
        QVERIFY(e);
        QCOMPARE(e->Text(), meldung.contains("%1") ? meldung.arg(m_backup) : meldung);
        // Failures of these steps are file errors, unlike the Invalid notices for wrong input.
        QCOMPARE(e->Fault(), TStoreFault::FileError);
        // After a failed database step the old backup must be byte-identical; after a failed
        // document step the database had already been renewed with all three bookings.
        if (stage.startsWith("db"))
            QCOMPARE(readAll(m_backup + "/Konvix.dbs"), old);
        else
            QCOMPARE(texte(m_backup + "/Konvix.dbs"), (QStringList{"erste", "zweite", "dritte"}));
        // The failure message lists the leftover paths so a failing run shows what was left
        // behind.
        QVERIFY2(leftovers(m_backup).isEmpty(), qPrintable(leftovers(m_backup).join(", ")));
        QVERIFY(leftovers(m_orte.dataDir).isEmpty());
    }

    void restoreWithoutBackup()
    {
        bool closed = false;
        QCOMPARE(fehlerText([&] {
                     // The assignment yields true, so the callback reports a successful close; it
                     // must still never be called.
                     DatenWiederherstellen(m_orte, m_backup, QString(), false, {[&] { return closed = true; }, {}, {}});
                 }),
                 QStringLiteral("Es wurden keine gesicherten Daten gefunden!"));
        QVERIFY(!closed);
    }

    void restoreRefusesForeignFiles_data()
    {
        // Two kinds of foreign file: bytes that are no database at all, and a valid SQLite file
        // that lacks this program's tables.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("otherDatabase");
        QTest::newRow("text file") << QByteArray("keine Datenbank") << false;
        QTest::newRow("other sqlite database") << QByteArray() << true;
    }
    void restoreRefusesForeignFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, otherDatabase);
        if (otherDatabase) {
            QDir().mkpath(m_backup);
            SqliteDb other;
            other.Open(m_backup + "/Konvix.dbs");
            other.Exec("CREATE TABLE fremd (a)");
        } else {
            writeFile(m_backup + "/Konvix.dbs", content);
        }
        const QByteArray live = readAll(m_orte.dbFile);
        bool closed = false;
        QVERIFY(fehlerText([&] {
                    DatenWiederherstellen(m_orte, m_backup, QString(), false, {[&] { return closed = true; }, {}, {}});
                }).startsWith("Die gesicherte Datei ist keine Datenbank dieses Programms"));
        QVERIFY(!closed);
        // The refusal comes before the store is closed, so the live file is untouched and no
        // restore entry is left in the data folder.
        QCOMPARE(readAll(m_orte.dbFile), live);
        QVERIFY(leftovers(m_orte.dataDir).isEmpty());
    }

    void restoreDatabaseAndDocuments()
    {
        DatenSichern(m_orte, m_backup, QString(), true);
        const auto savedDocs = tree(m_backup + "/Dokumente");
        // Changes after the backup that the restore has to undo: one more booking and one more
        // document.
        addBooking("später");
        writeFile(m_orte.documentsRoot + "Laden/später.txt", "neu");
        int closes = 0;
        const TSicherungsErgebnis r = DatenWiederherstellen(m_orte, m_backup, QString(), true,
                                                            {[&] { ++closes; Store().Close(); return true; }, {}, {}});
        // The count equals the files in the backup's document tree, and the close callback runs
        // exactly once.
        QCOMPARE(r.dokumenteKopiert, int(savedDocs.size()));
        QCOMPARE(closes, 1);
        bool sound = false;
        QCOMPARE(texte(m_orte.dbFile, &sound), (QStringList{"erste", "zweite"}));
        QVERIFY(sound);
        // The restored root equals the backup tree exactly, so the file added after the backup is
        // gone.
        QCOMPARE(tree(m_orte.documentsRoot), savedDocs);
        QCOMPARE(readAll(m_orte.documentsRoot + ".verborgen/a.txt"), QByteArray("x"));
        QCOMPARE(readAll(m_orte.documentsRoot + "Laden/.versteckt"), QByteArray("x"));
        QVERIFY(leftovers(m_tmp->path()).isEmpty());
    }

    void restoreDocumentsMissingInBackup()
    {
        // A database-only backup; asking to restore documents from it yields an Invalid notice,
        // and the store is never closed.
        DatenSichern(m_orte, m_backup, QString(), false);
        bool closed = false;
        const std::optional<EStoreError> e = StoreErrorOf(
            [&] { DatenWiederherstellen(m_orte, m_backup, QString(), true, {[&] { return closed = true; }, {}, {}}); });
        QVERIFY(e);
        QCOMPARE(e->Text(), QStringLiteral("Es wurden keine gesicherten Dokumente gefunden."));
        // A notice: the user only has to choose otherwise.
        QCOMPARE(e->Fault(), TStoreFault::Invalid);
        QVERIFY(!closed);
    }

    // An encrypted backup is checked with the password in force, else with
    // the one the user is asked for; it is restored still encrypted.
    void restoreEncryptedBackup()
    {
        // The backup is encrypted with "alt" while the restore passes "neu" as the password in
        // force.
        DatenSichern(m_orte, m_backup, "alt", false);
        const QByteArray live = readAll(m_orte.dbFile);
        int asked = 0;
        QCOMPARE(fehlerText([&] {
                     // "neu" does not open the backup, so the password callback is asked once; its
                     // empty answer ends the restore with a decryption error and the live file
                     // untouched.
                     DatenWiederherstellen(m_orte, m_backup, "neu", false,
                                           {[] { return true; }, [&] { ++asked; return QString(); }, {}});
                 }),
                 QStringLiteral("Fehler beim Entschlüsseln der Datenbank!"));
        QCOMPARE(asked, 1);
        QCOMPARE(readAll(m_orte.dbFile), live);

        // The callback now gives "alt"; the restored live file is the backup's bytes, still
        // encrypted.
        DatenWiederherstellen(m_orte, m_backup, "neu", false,
                              {[] { Store().Close(); return true; }, [&] { return QStringLiteral("alt"); }, {}});
        QCOMPARE(readAll(m_orte.dbFile), readAll(m_backup + "/Konvix.dbs"));
        QCOMPARE(DBEncryptionState(m_orte.dbFile), QString::fromLatin1(kDBStateEncrypted));
        QVERIFY(leftovers(m_tmp->path()).isEmpty());
        // Checking the backup against the password leaves no work folder in the runtime directory.
        QVERIFY(QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).entryList({QLatin1String(kArbeitsordnerPrefix) + "*"}, QDir::Dirs | QDir::Hidden).isEmpty());
    }

    // A failure at each step of a restore: before the store is closed
    // nothing changes; after it, the database and the documents are each
    // wholly the old or wholly the restored state, and sound.
    void restoreFaults_data()
    {
        QTest::addColumn<QString>("stage");
        // In every row the live database keeps its old state; storeClosed says whether the store
        // was closed before the failure, and liveRoot whether a live documents root existed
        // beforehand.
        QTest::addColumn<bool>("dbReplaced");
        QTest::addColumn<bool>("storeClosed");
        QTest::addColumn<bool>("liveRoot");   // the live documents root exists
        // These three fail while the store is still open: the copied database, the copied
        // documents, and a close callback that reports failure.
        QTest::newRow("db copy checked") << "db-temp" << false << false << true;
        QTest::newRow("documents copied") << "docs-temp" << false << false << true;
        QTest::newRow("store cannot close") << "close" << false << false << true;
        QTest::newRow("swaps begin") << "swap-begin" << false << true << true;
        QTest::newRow("live db aside") << "db-aside" << false << true << true;
        QTest::newRow("db rename") << "db-rename" << false << true << true;
        QTest::newRow("documents swap") << "docs-swap" << false << true << true;
        QTest::newRow("live documents aside") << "docs-rename" << false << true << true;
        QTest::newRow("both in place") << "commit" << false << true << true;
        // Without a live documents root the restored tree takes the place
        // directly; a failure after that must take it away again.
        QTest::newRow("no live documents, db rename") << "db-rename" << false << true << false;
        QTest::newRow("no live documents, documents in place") << "docs-rename" << false << true << false;
        QTest::newRow("no live documents, both in place") << "commit" << false << true << false;
    }
    void restoreFaults()
    {
        QFETCH(QString, stage);
        QFETCH(bool, dbReplaced);
        QFETCH(bool, storeClosed);
        QFETCH(bool, liveRoot);
        // The backup holds two bookings and four documents; the live side then gets a third
        // booking and a fifth document.
        DatenSichern(m_orte, m_backup, QString(), true);
        addBooking("später");
        writeFile(m_orte.documentsRoot + "Laden/später.txt", "neu");
        if (!liveRoot)
            QVERIFY(QDir(m_orte.documentsRoot).removeRecursively());
        const auto liveDocs = tree(m_orte.documentsRoot);
        const QByteArray liveDb = readAll(m_orte.dbFile);
        SetSicherungStageHook([&](const char* s) { return stage != QLatin1String(s); });
        bool closed = false;
        QVERIFY(StoreErrorOf([&] {
            DatenWiederherstellen(m_orte, m_backup, QString(), true,
                                  {[&] {
                                       if (stage == "close")
                                           return false;
                                       Store().Close();
                                       return true;
                                   },
                                   {},
                                   {}},
                                  &closed);
        }));
        QCOMPARE(closed, storeClosed);
        bool sound = false;
        // Three bookings (erste, zweite, später) mean the live database is the old one.
        QCOMPARE(texte(m_orte.dbFile, &sound).size(), dbReplaced ? 2 : 3);
        QVERIFY(sound);
        if (!dbReplaced)
            QCOMPARE(readAll(m_orte.dbFile), liveDb);
        QCOMPARE(tree(m_orte.documentsRoot), liveDocs);
        // Without a live root beforehand there is none afterwards either, so a restored tree that
        // had taken the place is removed again.
        QCOMPARE(QFileInfo::exists(m_orte.documentsRoot), liveRoot);
        // Leftovers are searched in the data folder, where both the database and the documents
        // were swapped.
        QVERIFY2(leftovers(m_tmp->path() + "/Zahlbord 3").isEmpty(),
                 qPrintable(leftovers(m_tmp->path() + "/Zahlbord 3").join(", ")));
    }

    void documentsPutBackAfterInterruptedSwap()
    {
        // Renaming the root to ".alt" leaves it as a restore does after moving the live documents
        // aside and before the restored tree arrives.
        const QString root = m_orte.documentsRoot.chopped(1);
        QVERIFY(QDir().rename(root, root + ".alt"));
        QVERIFY(DokumenteNachAbbruchReparieren(m_orte.documentsRoot));
        QCOMPARE(readAll(m_orte.documentsRoot + "Laden/rechnung.pdf"), QByteArray("pdf-1"));
        // The second call finds nothing to put back and returns false.
        QVERIFY(!DokumenteNachAbbruchReparieren(m_orte.documentsRoot));
    }
};

ZB_CORE_TEST_MAIN(TestBackup)
#include "tst_backup.moc"
