// Encryption of the database file at rest: round trips, refusals, tampering,
// file modes and crash safety of the in-place replacement.

#include "TestMain.h"
#include "core/store/DBCrypt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <cstring>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zb;

namespace {

// The state DBEncryptionState reports for a readable file that is not in the encrypted format,
// whatever its content.
const QString kUnencrypted = QStringLiteral("<unencrypted>");

// Gives an empty array when the file can't be opened, so a missing file compares like an empty
// one.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Truncate so that shorter content written over a longer file leaves no old tail. A failed check
// returns from this helper only, and the test is already marked as failed.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A real database a few chunks long, with text that has umlauts in it.
void MakeDatabase(const QString& path)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // The recursive query inserts 1500 rows, BU00000001 to BU00001500, each with umlaut text and
    // 120 random bytes, so the file is large and its pages don't repeat.
    const char* sql =
        "CREATE TABLE tab_buchungen(Buchung_ID VARCHAR(10), Text VARCHAR(100), Daten BLOB);"
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1500)"
        " INSERT INTO tab_buchungen SELECT printf('BU%08d', i), 'Bürobedarf Größe ' || i,"
        " randomblob(120) FROM c;";
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    // The error text is freed before the result is checked, so it is not leaked when QCOMPARE
    // returns early.
    sqlite3_free(err);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
    // 3 × 64 × 1024 = 196608 bytes is the least size accepted for the test database.
    QVERIFY(QFileInfo(path).size() > 3 * 64 * 1024);
}

// Rows of the test table, or -1 when the file does not open as a database.
int CountRows(const QString& path)
{
    sqlite3* db = nullptr;
    int count = -1;
    // Read-only, without the create flag, so counting never makes a missing file. An encrypted
    // file fails at prepare, and count stays -1.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM tab_buchungen", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            count = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    // Closed even when the open failed, since sqlite3_open_v2 can still hand back a handle.
    sqlite3_close(db);
    return count;
}

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    // Masking with 07777 drops the file-type bits and keeps the permission and special bits, so
    // the result compares directly with 0600. The function returns 0 when stat fails.
    return st.st_mode & 07777;
}

// Everything in the folder, hidden files included.
QStringList FolderEntries(const QString& folder)
{
    // Hidden and system entries are included so dot-named temporaries and links show up. Sorting
    // by name makes comparisons with a fixed list stable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A small database (one table t holding the text "Bürobedarf v1"),
// encrypted with the password "Geheim" by the first format version, which
// kept a random nonce in the header and had no key check value.
const char* const kVersion1File =
    "WkJDUllQVBoBAQEPAAAACAAAAAG5Q1WuKawLxmLrR7JuZZ1AssgP2Sh+C/8jvF6+dsIyGLrmCCKVpu85K86wbsKvMaRZ1kjWDzCG"
    "8vR7miwKbEEI+KejlxdtY+aQXTqqvefjG6XFS0H1dK4Pr2TyK7PKMzB+yY04NQzaEkTnfMmetdB1uTcynXOlN58DiJP/y6NgBeQC"
    "LyykZQ3caCERXZPA3p58m5Zha+B8d9kG7wGkqYfjPxJhUSviRueY+bsgh5tYfoR3z1GZonodCFm+OUYiSFb3SWC+q6qmSJhEmeeZ"
    "ZbGEPmlx2otWGMrZWCkGHfXaKe/wKG1yixXpcajFnJUBqNBnJUUrfles9FYwsx6ksAcQhQY8SpqsgOCE0IAERZwFavND3eWI+ybC"
    "J3uqmgV9EFrkWOb3EsHvl5pGd68Gpi6Vt0I8ATdWZvE/LFzBxfT7+u22C+RtpsUrdEpTAROVgtyw9QF8Te4ZcjD7HNXHG36Va2Xn"
    "21P8MlD6BG3uH4itpiD84bq24peoz35txDBnL98ijxzITCgn5uKV+3r1PDD53lJSZmPi3D6rqhdvnEOxk+YGA3/e8Jg29vKHaSdZ"
    "SnR1foJzYty7MMmOIZB3Qxlxo2iIy+/m1hDltNFfYodi68jSlaY2sGDI6YAhs203dIERgmKCG3GPzajqXX5csrYCCtKcL9QOBUlS"
    "mqsTKqYK58IDti+R+Iae6yDg4KQTGztYNw1/RroJ154f8fP1/3MffPM3Oltg3Q035OKjMt+elXKvgfIWVb2MvYWV7qGuNHQXJ4hf"
    "6k+rctkzugh8c3itTd/lfFUAzmYAex5cBPXJ5CnV6SXr8Tre7xuOrx+TzpDw1hVVWRur48YaleHEUZG+Ui5kIUFzwRObQ7XBXmVy"
    "4TiMZodlISbCt0nkGmP1YIox1khctaxI26EyfRCOQnHb9Tc3hNKzeB4/7cSXNMTPSszi3f/TARDgUDv5Hfi1e5nRyISSvVh2fP3e"
    "kdPzohOqnGse64vls/4zemZamu8sKcu8oF2YDo2S5tTB2ygPGVC7rXR9MVHYxvJXltCIy4fLm2KmFq6MOvHJMyn1z1AhcMjUt16z"
    "qcnM0I0OTYFDKJ8clvmfjvVp3eIk/bX1Hsk7rx8DnRh8mEc059Ecb3BOe9yJreQLt8GEysjlXF0NAuML93rdY2ypiXGu3rYCY/H1"
    "sqx1Evs6qKAmcJL+hHyz9zVnVT3kT8Y0LExYPq440pELihC4sIVtZ57eSdMOEEMLmRDfpxZZ0e7HFF7B5mkaaJ7LCywPaIzOGOWY"
    "SClkZLoskMNPNYuHD68kbwgcHQraULU78hUfaRjoVvipQdqCb9jtCHkdlsLlPAOttvtCybtGxFbVYjcgzwqLPI+yyB8rPIQ8ZUt/"
    "aq1hVwQYSz0FaL4iDkly97vPdtMWA422PHyssfG4MwB/IRzZua4=";

} // namespace

// initTestCase makes the plain and the encrypted image of one database once. Before each test,
// init writes a fresh plain copy at 0644 into a new temporary folder.
class TestDBCrypt : public QObject {
    Q_OBJECT

private:
    // Created in init and deleted in cleanup. Deleting it removes the folder with anything a test
    // left behind.
    QTemporaryDir* m_dir = nullptr;
    QString m_db;            // fresh plain database of the current test
    QByteArray m_plain;      // its bytes
    // Fixed for the whole run, so the tamper, crash and wrong-password tests all start from
    // identical bytes.
    QByteArray m_encrypted;  // the same database encrypted with "Geheim"

private slots:
    void initTestCase()
    {
        QTemporaryDir seed;
        QVERIFY(seed.isValid());
        const QString path = seed.filePath("Konvix.dbs");
        MakeDatabase(path);
        m_plain = ReadBytes(path);
        // The seed folder and its file go away at the end of this function, and only the two byte
        // images are kept.
        QVERIFY(DBEncrypt(path, "Geheim"));
        m_encrypted = ReadBytes(path);
    }

    void init()
    {
        // Clears a hook a previous test may have left, so a stage can't reach another test's
        // callback.
        SetDBCryptStageHook({});
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        m_db = m_dir->filePath("Konvix.dbs");
        WriteBytes(m_db, m_plain);
        // Starts at 0644 so the later checks for 0600 show that encrypting and decrypting set the
        // mode themselves.
        QVERIFY(QFile::setPermissions(m_db, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                | QFile::ReadOther));
    }

    void cleanup()
    {
        SetDBCryptStageHook({});
        delete m_dir;
        m_dir = nullptr;
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("ascii") << QStringLiteral("Geheim");
        QTest::newRow("umlauts") << QStringLiteral("Müßiggang ÄÖÜ €");
        QTest::newRow("twenty characters") << QStringLiteral("abcdefghij0123456789");
        QTest::newRow("inner and outer blanks") << QStringLiteral(" zwei Worte ");
    }

    void roundTrip()
    {
        QFETCH(QString, password);

        QVERIFY(DBEncrypt(m_db, password));
        const QByteArray encrypted = ReadBytes(m_db);
        QCOMPARE(DBEncryptionState(m_db), QStringLiteral("aes-128"));
        QVERIFY(encrypted != m_plain);
        // Encrypted size = plain size + 48-byte header + 16-byte tag, so the ciphertext is exactly
        // as long as the plaintext, with no padding.
        QCOMPARE(encrypted.size(), m_plain.size() + 48 + 16);
        QVERIFY(!encrypted.contains("SQLite format 3"));
        // A 32-byte piece from inside the plaintext must not appear anywhere in the output.
        QVERIFY(!encrypted.contains(m_plain.mid(20000, 32)));
        QCOMPARE(CountRows(m_db), -1);
        QCOMPARE(ModeOf(m_db), mode_t(0600));
        // Only the database is left in the folder: no temporary file survives a successful run.
        QCOMPARE(FolderEntries(m_dir->path()), QStringList{"Konvix.dbs"});

        QVERIFY(DBDecrypt(m_db, password));
        QCOMPARE(ReadBytes(m_db), m_plain);
        QCOMPARE(DBEncryptionState(m_db), kUnencrypted);
        QCOMPARE(CountRows(m_db), 1500);
        // After decrypting, the mode stays 0600 and does not go back to the 0644 set in init.
        QCOMPARE(ModeOf(m_db), mode_t(0600));
        QCOMPARE(FolderEntries(m_dir->path()), QStringList{"Konvix.dbs"});
    }

    // Each encryption draws a new salt and nonce.
    void freshSaltAndNonce()
    {
        // Starts from the fixed image and encrypts its plaintext again, so two encryptions of
        // equal bytes with the same password can be compared.
        WriteBytes(m_db, m_encrypted);
        QVERIFY(DBDecrypt(m_db, "Geheim"));
        QVERIFY(DBEncrypt(m_db, "Geheim"));
        const QByteArray again = ReadBytes(m_db);
        QCOMPARE(again.size(), m_encrypted.size());
        QVERIFY(again.left(20) == m_encrypted.left(20));   // magic and parameters
        // Bytes 20 to 47 must differ between the two runs, and so must everything from 48 on, the
        // ciphertext and the tag.
        QVERIFY(again.mid(20, 28) != m_encrypted.mid(20, 28));
        QVERIFY(again.mid(48) != m_encrypted.mid(48));
    }

    // A password typed in decomposed form opens a file locked with the
    // composed form of the same text.
    void unicodeFormsOfOnePassword()
    {
        QVERIFY(DBEncrypt(m_db, QStringLiteral("M\u00fcller")));
        QVERIFY(DBDecrypt(m_db, QStringLiteral("Mu\u0308ller")));
        QCOMPARE(ReadBytes(m_db), m_plain);
    }

    void wrongPasswordLeavesFileUnchanged_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("other case") << QStringLiteral("geheim");
        QTest::newRow("trailing blank") << QStringLiteral("Geheim ");
        QTest::newRow("prefix only") << QStringLiteral("Gehei");
        QTest::newRow("empty") << QString();
        QTest::newRow("umlaut instead") << QStringLiteral("Gehëim");
    }

    void wrongPasswordLeavesFileUnchanged()
    {
        QFETCH(QString, password);
        WriteBytes(m_db, m_encrypted);
        QVERIFY(!DBDecrypt(m_db, password));
        // A failed try leaves the file byte for byte as it was, and leaves no temporary file.
        QCOMPARE(ReadBytes(m_db), m_encrypted);
        QCOMPARE(FolderEntries(m_dir->path()), QStringList{"Konvix.dbs"});
        // The right password still works afterwards, so the failed try damaged nothing.
        QVERIFY(DBDecrypt(m_db, "Geheim"));
        QCOMPARE(ReadBytes(m_db), m_plain);
    }

    // A wrong password is recognised from the header: no temporary file is
    // made and no data is read, whatever the size of the file.
    void wrongPasswordKnownFromHeader()
    {
        WriteBytes(m_db, m_encrypted);
        // Byte 8 holds the format version. Files written now carry 2.
        QCOMPARE(m_encrypted.at(8), char(2));
        QStringList stages;
        SetDBCryptStageHook([&stages](const char* stage) { stages << QString::fromLatin1(stage); });
        QCOMPARE(DBDecryptEx(m_db, "geheim"), TDBDecryptResult::WrongPassword);
        QCOMPARE(DBDecryptEx(m_db, QString()), TDBDecryptResult::WrongPassword);
        // No stage was reached, so the wrong password was refused before any temporary file was
        // made.
        QCOMPARE(stages, QStringList());
        QCOMPARE(ReadBytes(m_db), m_encrypted);

        // Changed data with the right password is no wrong password.
        QByteArray changed = m_encrypted;
        // Flipping one ciphertext bit passes the header check, so decryption gets as far as the
        // temporary file ("temp") before it fails. The file is still left unchanged.
        changed[1000] = char(changed[1000] ^ 0x40);
        WriteBytes(m_db, changed);
        QCOMPARE(DBDecryptEx(m_db, "Geheim"), TDBDecryptResult::Failed);
        QVERIFY(stages.contains("temp"));
        QCOMPARE(ReadBytes(m_db), changed);

        WriteBytes(m_db, m_encrypted);
        QCOMPARE(DBDecryptEx(m_db, "Geheim"), TDBDecryptResult::Ok);
        QCOMPARE(ReadBytes(m_db), m_plain);
    }

    // Files written by the first format version still open; encrypting
    // again writes the current version.
    void version1FileStaysReadable()
    {
        const QByteArray v1 = QByteArray::fromBase64(QByteArray(kVersion1File));
        // The decoded image is a 1024-byte database plus the 48-byte header and the 16-byte tag.
        // Byte 8 marks it as version 1.
        QCOMPARE(v1.size(), 1024 + 48 + 16);
        QCOMPARE(v1.at(8), char(1));
        WriteBytes(m_db, v1);
        QCOMPARE(DBEncryptionState(m_db), QStringLiteral("aes-128"));

        // Without a check value a wrong password shows only at the tag.
        QCOMPARE(DBDecryptEx(m_db, "geheim"), TDBDecryptResult::Failed);
        // Even this late failure leaves the file unchanged and removes its temporary.
        QCOMPARE(ReadBytes(m_db), v1);
        QCOMPARE(FolderEntries(m_dir->path()), QStringList{"Konvix.dbs"});

        QVERIFY(DBDecrypt(m_db, "Geheim"));
        const QByteArray plain = ReadBytes(m_db);
        QCOMPARE(plain.size(), 1024);
        QVERIFY(plain.startsWith(QByteArray("SQLite format 3\0", 16)));
        QVERIFY(plain.contains(QStringLiteral("Bürobedarf v1").toUtf8()));

        // Encrypting the recovered plaintext writes version 2 at byte 8, and that file decrypts
        // back to the same 1024 bytes.
        QVERIFY(DBEncrypt(m_db, "Geheim"));
        QCOMPARE(ReadBytes(m_db).at(8), char(2));
        QVERIFY(DBDecrypt(m_db, "Geheim"));
        QCOMPARE(ReadBytes(m_db), plain);
    }

    // A program killed while it decrypts leaves a plaintext temporary file
    // beside the database; the start-up clean-up removes it and leaves the
    // encrypted database as it was.
    void staleTempOfKilledDecryptionIsRemoved()
    {
        WriteBytes(m_db, m_encrypted);
        // Nothing stale exists yet, so the call reports false.
        QCOMPARE(RemoveStaleDBCryptTemp(m_db), false);

        int fds[2];
        // The pipe makes the parent kill the child only after plaintext has reached the disk. A
        // kill made earlier might find no temporary file at all.
        QCOMPARE(::pipe(fds), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(fds[0]);
            const int out = fds[1];
            SetDBCryptStageHook([out](const char* reached) {
                if (std::strcmp(reached, "chunk") == 0) {
                    // Tell the parent the first plaintext is on disk, then
                    // wait to be killed.
                    const char c = 'x';
                    (void)!::write(out, &c, 1);
                    // pause in a loop keeps the child from going on to finish or tidy up. Only
                    // SIGKILL ends it.
                    for (;;)
                        ::pause();
                }
            });
            DBDecrypt(m_db, "Geheim");
            // If the hook never fires, the child exits, the pipe closes and the parent's read
            // returns 0, so the test fails instead of hanging. _exit runs no exit handlers of the
            // copied process.
            _exit(3);
        }
        ::close(fds[1]);
        char c = 0;
        QCOMPARE(::read(fds[0], &c, 1), ssize_t(1));
        ::close(fds[0]);
        // SIGKILL gives the child no chance to clean up, just like a program that is killed.
        QCOMPARE(::kill(child, SIGKILL), 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));

        const QStringList left = FolderEntries(m_dir->path());
        QCOMPARE(left.size(), 2);
        // The temporary's name is not assumed: it is whichever of the two entries is not the
        // database.
        const QString temp = m_dir->filePath(left.first() == "Konvix.dbs" ? left.last() : left.first());
        QVERIFY2(ReadBytes(temp).startsWith("SQLite format 3"), qPrintable(temp));
        QCOMPARE(ReadBytes(m_db), m_encrypted);

        // The first call removes the plaintext temporary and returns true. The second call finds
        // nothing and returns false.
        QCOMPARE(RemoveStaleDBCryptTemp(m_db), true);
        QCOMPARE(FolderEntries(m_dir->path()), QStringList{"Konvix.dbs"});
        QCOMPARE(RemoveStaleDBCryptTemp(m_db), false);
        QCOMPARE(ReadBytes(m_db), m_encrypted);
        QVERIFY(DBDecrypt(m_db, "Geheim"));
        QCOMPARE(ReadBytes(m_db), m_plain);

        // Through a link the file beside the real database is removed; a
        // folder of that name is left alone.
        const QString link = m_dir->filePath("Verweis.dbs");
        QVERIFY(QFile::link(m_db, link));
        // Named after the real file behind the link, not after Verweis.dbs.
        WriteBytes(m_dir->filePath(".Konvix.dbs.zbcrypt-tmp"), "rest");
        QCOMPARE(RemoveStaleDBCryptTemp(link), true);
        QVERIFY(!QFileInfo::exists(m_dir->filePath(".Konvix.dbs.zbcrypt-tmp")));
        QVERIFY(QDir().mkdir(m_dir->filePath(".Konvix.dbs.zbcrypt-tmp")));
        // A directory under the temporary's name is not removed, and the call returns false.
        QCOMPARE(RemoveStaleDBCryptTemp(m_db), false);
        QVERIFY(QFileInfo(m_dir->filePath(".Konvix.dbs.zbcrypt-tmp")).isDir());
    }

    void changedFileIsRejected_data()
    {
        // flip XORs one byte with 0x01, cut drops the last byte, append adds a zero byte, and
        // header keeps only the first 48 and the last 16 bytes.
        QTest::addColumn<QString>("change");   // flip, cut or append
        QTest::addColumn<int>("offset");       // negative: from the end
        // m_encrypted is already set, because initTestCase runs before any _data function.
        const int size = m_encrypted.size();
        QTest::newRow("magic") << "flip" << 0;
        QTest::newRow("version") << "flip" << 8;
        QTest::newRow("scrypt cost") << "flip" << 11;
        QTest::newRow("scrypt r") << "flip" << 15;
        QTest::newRow("salt") << "flip" << 27;
        QTest::newRow("key check value") << "flip" << 40;
        QTest::newRow("first ciphertext byte") << "flip" << 48;
        QTest::newRow("middle of ciphertext") << "flip" << size / 2;
        // -17 is the last ciphertext byte, because the final 16 bytes are the tag.
        QTest::newRow("last ciphertext byte") << "flip" << -17;
        QTest::newRow("first tag byte") << "flip" << -16;
        QTest::newRow("last tag byte") << "flip" << -1;
        QTest::newRow("one byte cut off") << "cut" << 0;
        QTest::newRow("one byte appended") << "append" << 0;
        QTest::newRow("header and tag only") << "header" << 0;
    }

    void changedFileIsRejected()
    {
        QFETCH(QString, change);
        QFETCH(int, offset);
        QByteArray bytes = m_encrypted;
        if (change == "flip") {
            // Negative offsets count from the end: -1 gives size - 1.
            const int at = offset < 0 ? bytes.size() + offset : offset;
            bytes[at] = char(bytes[at] ^ 0x01);
        } else if (change == "cut") {
            bytes.chop(1);
        } else if (change == "append") {
            bytes.append('\0');
        } else {
            bytes = bytes.left(48) + bytes.right(16);
        }
        WriteBytes(m_db, bytes);

        QVERIFY(!DBDecrypt(m_db, "Geheim"));
        QCOMPARE(ReadBytes(m_db), bytes);
        // After any change decryption is refused, and the file and the folder stay as they were.
        QCOMPARE(FolderEntries(m_dir->path()), QStringList{"Konvix.dbs"});
    }

    void stateOfFiles_data()
    {
        QTest::addColumn<QString>("name");
        // A null array writes nothing. QByteArray("") is empty but not null, so it creates a
        // zero-byte file.
        QTest::addColumn<QByteArray>("content");   // null: nothing is created
        QTest::addColumn<QString>("state");
        // For a missing path the state is a null string, not the unencrypted text.
        QTest::newRow("missing") << "fehlt.dbs" << QByteArray() << QString();
        QTest::newRow("empty") << "leer.dbs" << QByteArray("") << kUnencrypted;
        // Konvix.dbs is the plain copy init already wrote, so no content is needed.
        QTest::newRow("sqlite") << "Konvix.dbs" << QByteArray() << kUnencrypted;
        QTest::newRow("text") << "text.dbs" << QByteArray("Hallo Welt\n") << kUnencrypted;
        // A file holding only the first five bytes of the magic counts as unencrypted.
        QTest::newRow("start of magic only") << "kurz.dbs" << QByteArray("ZBCRY") << kUnencrypted;
        QTest::newRow("encrypted") << "enc.dbs" << m_encrypted << QStringLiteral("aes-128");
        // The content is not written: the name "ordner" makes stateOfFiles create a folder, which
        // has no state.
        QTest::newRow("folder") << "ordner" << QByteArray("dir") << QString();
    }

    void stateOfFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, state);
        const QString path = m_dir->filePath(name);
        if (name == "ordner")
            QVERIFY(QDir().mkdir(path));
        else if (!content.isNull())
            WriteBytes(path, content);
        QCOMPARE(DBEncryptionState(path), state);
    }

    void unreadableFileHasNoState()
    {
        // Root ignores permission bits, so an unreadable file can't be made.
        if (::geteuid() == 0)
            QSKIP("root can read any file");
        // Mode 0200 leaves the owner only write access. The state then comes back null, and
        // encrypting is refused.
        QVERIFY(QFile::setPermissions(m_db, QFileDevice::WriteOwner));
        QCOMPARE(DBEncryptionState(m_db), QString());
        QVERIFY(!DBEncrypt(m_db, "Geheim"));
    }

    void refusals()
    {
        // Encrypting twice, or with a blank password, changes nothing.
        QVERIFY(!DBEncrypt(m_db, QString()));
        QVERIFY(!DBEncrypt(m_db, QStringLiteral("   ")));
        QCOMPARE(ReadBytes(m_db), m_plain);
        QVERIFY(DBEncrypt(m_db, "Geheim"));
        const QByteArray once = ReadBytes(m_db);
        // Once encrypted, the file is refused whatever password is given, and its bytes stay the
        // same.
        QVERIFY(!DBEncrypt(m_db, "Geheim"));
        QVERIFY(!DBEncrypt(m_db, "Anderes"));
        QCOMPARE(ReadBytes(m_db), once);

        // Decrypting a plain file is refused.
        QVERIFY(DBDecrypt(m_db, "Geheim"));
        QVERIFY(!DBDecrypt(m_db, "Geheim"));
        QCOMPARE(ReadBytes(m_db), m_plain);

        // A missing file is not created by either operation.
        const QString missing = m_dir->filePath("fehlt.dbs");
        // Both operations fail on a missing path and create nothing there or beside it.
        QVERIFY(!DBEncrypt(missing, "Geheim"));
        QVERIFY(!DBDecrypt(missing, "Geheim"));
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(FolderEntries(m_dir->path()), QStringList{"Konvix.dbs"});
    }

    // A crash between the writing of the temporary file and the rename leaves
    // the old file; a crash after the rename leaves the new one. The next call
    // cleans up after the crash.
    void crashLeavesOldOrNewFile_data()
    {
        QTest::addColumn<bool>("encrypt");
        QTest::addColumn<QString>("stage");
        // "written": the temporary file is complete and the rename has not happened yet.
        // "renamed": the rename is done.
        QTest::newRow("encrypt, before rename") << true << "written";
        QTest::newRow("encrypt, after rename") << true << "renamed";
        QTest::newRow("decrypt, before rename") << false << "written";
        QTest::newRow("decrypt, after rename") << false << "renamed";
    }

    void crashLeavesOldOrNewFile()
    {
        QFETCH(bool, encrypt);
        QFETCH(QString, stage);
        const QByteArray before = encrypt ? m_plain : m_encrypted;
        const QByteArray after = encrypt ? m_encrypted : m_plain;
        WriteBytes(m_db, before);

        // Converted before the fork. The child gets its own copy of the memory, so the captured
        // reference stays valid there.
        const QByteArray stageName = stage.toLatin1();
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            SetDBCryptStageHook([&stageName](const char* reached) {
                if (std::strcmp(reached, stageName.constData()) == 0)
                    _exit(42);
            });
            const bool ok = encrypt ? DBEncrypt(m_db, "Geheim") : DBDecrypt(m_db, "Geheim");
            // Exit codes 1 and 2 mean the stage was never reached, which the check for 42 in the
            // parent then catches.
            _exit(ok ? 1 : 2);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 42);

        if (stage == "written") {
            QCOMPARE(ReadBytes(m_db), before);
            QCOMPARE(CountRows(m_db), encrypt ? 1500 : -1);
            // The killed run leaves the old file plus its temporary file.
            QCOMPARE(FolderEntries(m_dir->path()).size(), 2);   // the leftover
        } else {
            const QByteArray now = ReadBytes(m_db);
            // After the rename an encrypted result has a fresh salt and nonce, so only its size
            // and state are compared. A decrypted result must match the plaintext exactly.
            QCOMPARE(now.size(), after.size());
            QCOMPARE(DBEncryptionState(m_db), encrypt ? QStringLiteral("aes-128") : kUnencrypted);
            if (!encrypt)
                QCOMPARE(now, m_plain);
            QCOMPARE(FolderEntries(m_dir->path()), QStringList{"Konvix.dbs"});
        }

        // Whatever the crash left, the file still goes both ways and no
        // temporary file remains.
        if (DBEncryptionState(m_db) == kUnencrypted)
            QVERIFY(DBEncrypt(m_db, "Geheim"));
        // The next call removes the leftover of the crash, and the folder ends with the database
        // alone.
        QVERIFY(DBDecrypt(m_db, "Geheim"));
        QCOMPARE(ReadBytes(m_db), m_plain);
        QCOMPARE(FolderEntries(m_dir->path()), QStringList{"Konvix.dbs"});
    }

    void encryptedCopyLeavesSourceAlone()
    {
        const QString copy = m_dir->filePath("Sicherung.dbs");
        // An older file at the target path is replaced.
        WriteBytes(copy, "older backup");
        QVERIFY(DBEncryptCopy(m_db, copy, "Geheim"));
        QCOMPARE(ReadBytes(m_db), m_plain);
        QCOMPARE(CountRows(m_db), 1500);
        QCOMPARE(DBEncryptionState(copy), QStringLiteral("aes-128"));
        QCOMPARE(ModeOf(copy), mode_t(0600));
        QVERIFY(DBDecrypt(copy, "Geheim"));
        QCOMPARE(ReadBytes(copy), m_plain);

        // Copying onto the source itself is refused, and so is an empty password. The source stays
        // plain.
        QVERIFY(!DBEncryptCopy(m_db, m_db, "Geheim"));
        QVERIFY(!DBEncryptCopy(m_db, m_dir->filePath("x.dbs"), QString()));
        QCOMPARE(ReadBytes(m_db), m_plain);
    }

    // Through a symbolic link the file behind it is replaced; the link stays.
    void symbolicLinkStaysLink()
    {
        const QString link = m_dir->filePath("Verweis.dbs");
        QVERIFY(QFile::link(m_db, link));
        QVERIFY(DBEncrypt(link, "Geheim"));
        // The link stays a link: only the file it points to is replaced, and that file is now
        // encrypted.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(DBEncryptionState(m_db), QStringLiteral("aes-128"));
        QVERIFY(DBDecrypt(link, "Geheim"));
        QCOMPARE(ReadBytes(m_db), m_plain);
    }
};

ZB_CORE_TEST_MAIN(TestDBCrypt)
#include "tst_dbcrypt.moc"
