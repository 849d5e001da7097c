// File helpers of the documents folder and the document stored with a
// booking: names that may become folder or file names, book folders,
// stored paths read on this platform, deleting and copying trees, replacing
// a file by a copy without ever losing the source, and the Dokument column.

#include "StoreErrorOf.h"
#include "TestMain.h"

#include "core/documents/BuchungDokument.h"
#include "core/documents/DateiHelfer.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <unistd.h>

using namespace zb;

namespace {

// Creates every missing parent folder first, so a fixture can name a deep path such as
// Buch/Belege/2023/a.pdf in one call. Truncate makes a second write to the same path replace the
// content rather than extend it. A failing QVERIFY here returns from this helper only; the failure
// is still recorded for the test.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Gives the marker text "<missing>" instead of content whenever the file cannot be opened, so one
// QCOMPARE covers a missing path or a folder standing where a file is expected, as replaceWithCopy
// relies on.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Lists every entry below root, hidden entries and folders included, as '/'-separated paths
// relative to root. The list is sorted case-sensitively, so the order the file system yields does
// not matter: ".h" comes before "Belege", and "Belege" before "a.txt", because '.' sorts below
// capitals and capitals below small letters.
QStringList treeOf(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace

// Each test runs in a fresh temporary folder made by init and removed by cleanup. Store() is
// global, so cleanup also closes any database a test opened.
class TestDocuments : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Usable only between init and cleanup, because m_dir is null outside them.
    QString path(const QString& rel) const { return m_dir->filePath(rel); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup()
    {
        // The store is closed first because its database file lies inside the temporary folder
        // that the reset below deletes.
        if (Store().IsOpen())
            Store().Close();
        m_dir.reset();
    }

    // The rows sit on both sides of each rule. Inner dots and a device-like name with a two-digit
    // number pass. The same dots or blanks at the end fail, as do a separator anywhere and a
    // device name in any case, with or without an extension.
    void entryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "Belege" << true;
        QTest::newRow("digits") << "2023" << true;
        QTest::newRow("inner dot") << "Rechnung.2023.pdf" << true;
        QTest::newRow("umlauts") << "Büro & Möbel" << true;
        QTest::newRow("COM10 is no device") << "COM10" << true;
        // 255 and 256 characters sit on either side of the length limit.
        QTest::newRow("255 characters") << QString(255, QLatin1Char('a')) << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("leading slash") << "/etc" << false;
        QTest::newRow("colon") << "Firma: GmbH" << false;
        QTest::newRow("question mark") << "was?" << false;
        QTest::newRow("star") << "*" << false;
        QTest::newRow("quote") << "\"x\"" << false;
        QTest::newRow("tab") << "a\tb" << false;
        QTest::newRow("trailing dot") << "Belege." << false;
        QTest::newRow("trailing blank") << "Belege " << false;
        QTest::newRow("device") << "CON" << false;
        QTest::newRow("device with extension") << "nul.txt" << false;
        QTest::newRow("numbered device") << "lpt3" << false;
        QTest::newRow("256 characters") << QString(256, QLatin1Char('a')) << false;
    }
    void entryNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(zb::IsValidEntryName(name), valid);
    }

    // An empty expected string means BuchOrdner refused the name. Unlike IsValidEntryName,
    // trailing dots and blanks are stripped rather than refused, so "Laden . . " becomes "Laden".
    // What is left must still be a valid entry name, so "..." strips to nothing and "CON." strips
    // to a device name; both are refused.
    void bookFolder_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "/d/Dokumente/" << "Handel" << "/d/Dokumente/Handel/";
        // A root without its closing slash gets one, so every accepted result ends in '/'.
        QTest::newRow("root without slash") << "/d/Dokumente" << "Handel" << "/d/Dokumente/Handel/";
        QTest::newRow("colon") << "/d/Dokumente/" << "Handel: 2023" << "";
        QTest::newRow("trailing dot") << "/d/Dokumente/" << "Förderverein e.V." << "/d/Dokumente/Förderverein e.V/";
        QTest::newRow("ampersand and dot") << "/d/Dokumente/" << "Müller & Co." << "/d/Dokumente/Müller & Co/";
        QTest::newRow("dots and blanks") << "/d/Dokumente/" << "Laden . . " << "/d/Dokumente/Laden/";
        QTest::newRow("only dots") << "/d/Dokumente/" << "..." << "";
        QTest::newRow("device after the dot") << "/d/Dokumente/" << "CON." << "";
        QTest::newRow("parent") << "/d/Dokumente/" << ".." << "";
        QTest::newRow("nested") << "/d/Dokumente/" << "a/../../b" << "";
        QTest::newRow("empty name") << "/d/Dokumente/" << "" << "";
        QTest::newRow("no root") << "" << "Handel" << "";
    }
    void bookFolder()
    {
        QFETCH(QString, root);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(zb::BuchOrdner(root, name), expected);
    }

    // Stored paths use backslashes as separators, which become '/' below the book folder, and
    // repeated separators collapse to one. A path is refused when it is blank, climbs out with
    // "..", starts at a root, or starts with a drive letter. A colon elsewhere in a name is kept,
    // unlike in IsValidEntryName.
    void storedPath_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");   // below the book folder "/b/"; empty: refused
        QTest::newRow("file") << "beleg.pdf" << "/b/beleg.pdf";
        QTest::newRow("backslashes") << "Belege\\2023\\beleg.pdf" << "/b/Belege/2023/beleg.pdf";
        QTest::newRow("slashes") << "Belege/2023/beleg.pdf" << "/b/Belege/2023/beleg.pdf";
        QTest::newRow("double backslash") << "Belege\\\\beleg.pdf" << "/b/Belege/beleg.pdf";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank") << "  " << "";
        QTest::newRow("parent") << "..\\Handel2\\x.pdf" << "";
        QTest::newRow("parent inside") << "Belege\\..\\..\\x.pdf" << "";
        QTest::newRow("absolute windows") << "\\Windows\\x.ini" << "";
        QTest::newRow("absolute here") << "/etc/passwd" << "";
        QTest::newRow("drive") << "C:\\x.pdf" << "";
        QTest::newRow("drive with slash") << "c:/x.pdf" << "";
        QTest::newRow("colon in the name") << "Rechnung 10:30.pdf" << "/b/Rechnung 10:30.pdf";
        QTest::newRow("colon in a folder") << "Belege\\Q1:2023\\x.pdf" << "/b/Belege/Q1:2023/x.pdf";
    }
    void storedPath()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QCOMPARE(zb::DokumentPfad(QStringLiteral("/b/"), stored), expected);
    }

    void storedForm_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("stored");
        QTest::newRow("file") << "beleg.pdf" << "beleg.pdf";
        QTest::newRow("subfolders") << "Belege/2023/beleg.pdf" << "Belege\\2023\\beleg.pdf";
        // A backslash inside a name cannot be stored, because reading it back would split the name
        // at that character.
        QTest::newRow("backslash in a name") << "Belege/a\\b.pdf" << "";
        QTest::newRow("parent") << "../x.pdf" << "";
        QTest::newRow("empty") << "" << "";
    }
    void storedForm()
    {
        QFETCH(QString, relative);
        QFETCH(QString, stored);
        QCOMPARE(zb::DokumentSpeicherform(relative), stored);
        // Every accepted stored form must read back to the book folder plus the original relative
        // path, e.g. "Belege\2023\beleg.pdf" back to "/b/Belege/2023/beleg.pdf".
        if (!stored.isEmpty())
            QCOMPARE(zb::DokumentPfad(QStringLiteral("/b/"), stored), QStringLiteral("/b/") + relative);
    }

    void deleteFolder_removesTreeWithHiddenEntries()
    {
        writeFile(path("Buch/Belege/2023/a.pdf"), "a");
        writeFile(path("Buch/Belege/.versteckt"), "h");
        QDir().mkpath(path("Buch/Belege/.dot/leer"));
        writeFile(path("Buch/bleibt.txt"), "b");
        // The trailing slash on the folder is accepted. The hidden file and the empty hidden
        // folder inside must go too, while the sibling file outside the deleted folder stays.
        QVERIFY(zb::DeleteFolder(path("Buch/Belege/")));
        QCOMPARE(treeOf(path("Buch")), QStringList{"bleibt.txt"});
    }

    void deleteFolder_refusesWhatIsNoFolder()
    {
        writeFile(path("datei.txt"), "x");
        // A missing path, a plain file and an empty string are each refused with false, and the
        // refused file keeps its content.
        QVERIFY(!zb::DeleteFolder(path("fehlt")));
        QVERIFY(!zb::DeleteFolder(path("datei.txt")));
        QVERIFY(!zb::DeleteFolder(QString()));
        QCOMPARE(readFile(path("datei.txt")), QByteArray("x"));
    }

    void deleteFolder_removesALinkButNotItsTarget()
    {
        writeFile(path("Ziel/wichtig.pdf"), "w");
        QVERIFY(QDir().mkpath(path("Buch")));
        QVERIFY(QFile::link(path("Ziel"), path("Buch/Verweis")));
        // Deleting a link to a folder counts as success and removes only the link; the folder it
        // points to and that folder's file stay untouched.
        QVERIFY(zb::DeleteFolder(path("Buch/Verweis")));
        QVERIFY(!QFileInfo(path("Buch/Verweis")).isSymLink());
        QCOMPARE(readFile(path("Ziel/wichtig.pdf")), QByteArray("w"));
    }

    void deleteFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("file") << "a.txt" << true;
        QTest::newRow("hidden file") << ".h" << true;
        QTest::newRow("missing") << "fehlt.txt" << false;
        QTest::newRow("folder") << "Ordner" << false;
    }
    void deleteFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        writeFile(path("a.txt"), "a");
        writeFile(path(".h"), "h");
        writeFile(path("Ordner/x"), "x");
        QCOMPARE(zb::DeleteFile(path(name)), ok);
        // After success the entry is gone. After a refusal it must still exist, except for the
        // missing file, which never existed, so "fehlt.txt" expects false either way.
        QCOMPARE(QFileInfo::exists(path(name)), !ok && name != QLatin1String("fehlt.txt"));
        // The folder's content stays, including in the row where the folder itself was the entry
        // to delete.
        QCOMPARE(readFile(path("Ordner/x")), QByteArray("x"));
    }

    void copyFolder_mergesIntoTarget()
    {
        writeFile(path("Quelle/a.txt"), "neu");
        writeFile(path("Quelle/.h"), "h");
        writeFile(path("Quelle/Belege/2023/b.pdf"), "b");
        writeFile(path("Ziel/a.txt"), "alt");
        writeFile(path("Ziel/nur-im-ziel.txt"), "z");
        // Copying merges into the target. A file of the same name is overwritten ("alt" becomes
        // "neu"), files only in the target stay, and hidden files and nested folders are copied.
        QVERIFY(zb::CopyFolder(path("Quelle/"), path("Ziel/")));
        QCOMPARE(treeOf(path("Ziel")), (QStringList{".h", "Belege", "Belege/2023", "Belege/2023/b.pdf", "a.txt",
                                                     "nur-im-ziel.txt"}));
        QCOMPARE(readFile(path("Ziel/a.txt")), QByteArray("neu"));
        QCOMPARE(readFile(path("Ziel/Belege/2023/b.pdf")), QByteArray("b"));
        // The source still holds its five entries: a.txt, .h, Belege, Belege/2023 and
        // Belege/2023/b.pdf.
        QCOMPARE(treeOf(path("Quelle")).size(), 5);
    }

    void copyFolder_refusesLoopsAndMissingSource()
    {
        writeFile(path("Quelle/a.txt"), "a");
        // A target inside the source, or equal to it, is refused, as is a missing source. No entry
        // may be created in either case, as the two checks below show.
        QVERIFY(!zb::CopyFolder(path("Quelle"), path("Quelle/Kopie")));
        QVERIFY(!zb::CopyFolder(path("Quelle"), path("Quelle")));
        QVERIFY(!zb::CopyFolder(path("fehlt"), path("Ziel")));
        QCOMPARE(treeOf(path("Quelle")), QStringList{"a.txt"});
        QVERIFY(!QFileInfo::exists(path("Ziel")));
    }

    void replaceWithCopy_data()
    {
        QTest::addColumn<QString>("setup");   // how the target relates to the source
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("new file") << "none" << int(zb::TReplaceResult::Copied) << QByteArray("quelle");
        QTest::newRow("other file") << "other" << int(zb::TReplaceResult::Copied) << QByteArray("quelle");
        QTest::newRow("same path") << "same" << int(zb::TReplaceResult::SameFile) << QByteArray("quelle");
        QTest::newRow("hard link") << "hardlink" << int(zb::TReplaceResult::SameFile) << QByteArray("quelle");
        QTest::newRow("link to source") << "symlink" << int(zb::TReplaceResult::SameFile) << QByteArray("quelle");
        QTest::newRow("folder in the way") << "folder" << int(zb::TReplaceResult::RemoveFailed) << QByteArray("<missing>");
        QTest::newRow("missing folder") << "nofolder" << int(zb::TReplaceResult::CopyFailed) << QByteArray("<missing>");
    }
    void replaceWithCopy()
    {
        QFETCH(QString, setup);
        QFETCH(int, result);
        QFETCH(QByteArray, target);
        const QString source = path("Buch/beleg.pdf");
        writeFile(source, "quelle");
        // A fixed modification time on the source lets the Copied rows check below that the copy
        // carries it over. The inner block closes the file before the copy is made.
        const QDateTime stamp(QDate(2021, 3, 4), QTime(5, 6, 0));
        {
            QFile f(source);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        QString to = path("Ziel/beleg.pdf");
        // The target folder exists in every setup; "nofolder" then points the target into a folder
        // that was never made.
        QDir().mkpath(path("Ziel"));
        if (setup == QLatin1String("other"))
            writeFile(to, "alt");
        else if (setup == QLatin1String("same"))
            to = source;
        else if (setup == QLatin1String("hardlink"))
            QCOMPARE(::link(QFile::encodeName(source).constData(), QFile::encodeName(to).constData()), 0);
        else if (setup == QLatin1String("symlink"))
            QVERIFY(QFile::link(source, to));
        else if (setup == QLatin1String("folder"))
            QDir().mkpath(to);
        else if (setup == QLatin1String("nofolder"))
            to = path("fehlt/beleg.pdf");

        // Results per setup: none and other are Copied; same, hardlink and symlink are SameFile
        // and leave the source as it is; a folder in the target's place is RemoveFailed; a missing
        // target folder is CopyFailed.
        QCOMPARE(int(zb::ReplaceWithCopy(source, to)), result);
        // The source is never lost, whatever happened.
        QCOMPARE(readFile(source), QByteArray("quelle"));
        // For a folder in the way or a missing folder, the target cannot be opened as a file, so
        // it reads as "<missing>".
        QCOMPARE(readFile(to), target);
        if (result == int(zb::TReplaceResult::Copied))
            QCOMPARE(QFileInfo(to).lastModified(), stamp);
        // No half-written copy is left beside the target.
        const QStringList left = QDir(QFileInfo(to).path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : left)
            QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(name));
    }

    void sameFile_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("same path") << "x/a.pdf" << "x/a.pdf" << true;
        // Paths with "." and ".." that resolve to the same file count as the same.
        QTest::newRow("roundabout path") << "x/a.pdf" << "x/../x/./a.pdf" << true;
        QTest::newRow("other file") << "x/a.pdf" << "x/b.pdf" << false;
        // A missing file is never the same as an existing one, even in the same folder.
        QTest::newRow("missing") << "x/a.pdf" << "x/c.pdf" << false;
    }
    void sameFile()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        writeFile(path("x/a.pdf"), "a");
        writeFile(path("x/b.pdf"), "a");
        QCOMPARE(zb::IsSameFile(path(a), path(b)), same);
    }

    // Matches whole names of files and folders alike, in any case. A longer name that only begins
    // with an existing one does not match, and a missing folder gives false rather than an error.
    void entryExistsIgnoringCase()
    {
        writeFile(path("Ordner/Beleg.PDF"), "a");
        QDir().mkpath(path("Ordner/Belege"));
        QVERIFY(zb::EntryExistsIgnoringCase(path("Ordner"), QStringLiteral("beleg.pdf")));
        QVERIFY(zb::EntryExistsIgnoringCase(path("Ordner"), QStringLiteral("BELEGE")));
        QVERIFY(!zb::EntryExistsIgnoringCase(path("Ordner"), QStringLiteral("Beleg.pdf.bak")));
        QVERIFY(!zb::EntryExistsIgnoringCase(path("fehlt"), QStringLiteral("Beleg.PDF")));
    }

    void dokumentColumn()
    {
        Store().Open(path("t.dbs"));
        QVERIFY(CreateTables());
        // The booking row starts with a NULL Dokument, which LeseDokument must read as an empty
        // string.
        Store().Exec(QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID,Buch_ID,Nummer,Betrag,Steuer,Buchungsart,"
                                    "Storno,Dokument) VALUES ('BU00000001','RB00000001','20100001','1.00','0.00',1,0,NULL)"));
        QCOMPARE(zb::LeseDokument(QStringLiteral("BU00000001")), QString());
        // Backslashes, an umlaut and double quotes must come back unchanged.
        zb::SetzeDokument(QStringLiteral("BU00000001"), QStringLiteral("Belege\\2023\\Büro \"A\".pdf"));
        QCOMPARE(zb::LeseDokument(QStringLiteral("BU00000001")), QStringLiteral("Belege\\2023\\Büro \"A\".pdf"));
        // Refused without a write: no key, an unknown booking, too long a path.
        const QString refused = QStringLiteral("Das Dokument konnte nicht zugewiesen werden!");
        // Each refused call throws a store error, and its result is tested as present before
        // Fault() and Text() are read. All three refusals share the same first sentence.
        const auto noKey = zb::StoreErrorOf([] { zb::SetzeDokument(QString(), QStringLiteral("x.pdf")); });
        QVERIFY(noKey && noKey->Fault() == zb::TStoreFault::EmptyKey && noKey->Text() == refused);
        const auto unknown = zb::StoreErrorOf([] { zb::SetzeDokument(QStringLiteral("BU00000009"), QStringLiteral("x.pdf")); });
        QVERIFY(unknown && unknown->Text() == refused);
        const auto tooLong =
            zb::StoreErrorOf([] { zb::SetzeDokument(QStringLiteral("BU00000001"), QString(256, QLatin1Char('a'))); });
        QVERIFY(tooLong && tooLong->Fault() == zb::TStoreFault::Invalid);
        QCOMPARE(tooLong->Text(), refused + "\n\nDer Pfad des Dokuments ist zu lang (höchstens 255 Zeichen).");
        // None of the refused calls changed the stored path.
        QCOMPARE(zb::LeseDokument(QStringLiteral("BU00000001")), QStringLiteral("Belege\\2023\\Büro \"A\".pdf"));
        // Reading with no key or with an unknown booking gives an empty string and throws nothing.
        QCOMPARE(zb::LeseDokument(QString()), QString());
        QCOMPARE(zb::LeseDokument(QStringLiteral("BU00000009")), QString());
        zb::EntferneDokument(QStringLiteral("BU00000001"));
        QCOMPARE(zb::LeseDokument(QStringLiteral("BU00000001")), QString());
        const QueryResult r = Store().Query(QStringLiteral("SELECT Dokument FROM tab_buchungen"));
        // After removal the column reads empty but holds no NULL.
        QVERIFY(!r.IsNull(0, QStringLiteral("Dokument")));
        // No refused call may leave a transaction open.
        QVERIFY(!Store().InTransaction());
    }

    void dokumentColumn_withoutTable()
    {
        // The database is opened without its tables, so tab_buchungen is missing. Reading still
        // answers with an empty string, while setting and removing throw, each with its own
        // message.
        Store().Open(path("leer.dbs"));
        QCOMPARE(zb::LeseDokument(QStringLiteral("BU00000001")), QString());
        QVERIFY(zb::StoreErrorOf([] { zb::SetzeDokument(QStringLiteral("BU00000001"), QStringLiteral("x.pdf")); }));
        const auto e = zb::StoreErrorOf([] { zb::EntferneDokument(QStringLiteral("BU00000001")); });
        QVERIFY(e);
        QCOMPARE(e->Text(), QStringLiteral("Die Zuweisung konnte nicht entfernt werden!"));
    }
};

ZB_CORE_TEST_MAIN(TestDocuments)
#include "tst_documents.moc"
