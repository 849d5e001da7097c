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
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kUnencrypted = QStringLiteral("<unencrypted>");

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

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
    const char* sql =
        "CREATE TABLE tab_buchungen(Buchung_ID VARCHAR(10), Text VARCHAR(100), Daten BLOB);"
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1500)"
        " INSERT INTO tab_buchungen SELECT printf('BU%08d', i), 'Bürobedarf Größe ' || i,"
        " randomblob(120) FROM c;";
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
    QVERIFY(QFileInfo(path).size() > 3 * 64 * 1024);
}

// Rows of the test table, or -1 when the file does not open as a database.
int CountRows(const QString& path)
{
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM tab_buchungen", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            count = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return count;
}

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// Everything in the folder, hidden files included.
QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class TestDBCrypt : public QObject {
    Q_OBJECT

private:
    QTemporaryDir* m_dir = nullptr;
    QString m_db;            // fresh plain database of the current test
    QByteArray m_plain;      // its bytes
    QByteArray m_encrypted;  // the same database encrypted with "Geheim"

private slots:
    void initTestCase()
    {
        QTemporaryDir seed;
        QVERIFY(seed.isValid());
        const QString path = seed.filePath("Konvix.dbs");
        MakeDatabase(path);
        m_plain = ReadBytes(path);
        QVERIFY(DBEncrypt(path, "Geheim"));
        m_encrypted = ReadBytes(path);
    }

    void init()
    {
        SetDBCryptStageHook({});
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        m_db = m_dir->filePath("Konvix.dbs");
        WriteBytes(m_db, m_plain);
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
        QCOMPARE(encrypted.size(), m_plain.size() + 48 + 16);
        QVERIFY(!encrypted.contains("SQLite format 3"));
        QVERIFY(!encrypted.contains(m_plain.mid(20000, 32)));
        QCOMPARE(CountRows(m_db), -1);
        QCOMPARE(ModeOf(m_db), mode_t(0600));
        QCOMPARE(FolderEntries(m_dir->path()), QStringList{"Konvix.dbs"});

        QVERIFY(DBDecrypt(m_db, password));
        QCOMPARE(ReadBytes(m_db), m_plain);
        QCOMPARE(DBEncryptionState(m_db), kUnencrypted);
        QCOMPARE(CountRows(m_db), 1500);
        QCOMPARE(ModeOf(m_db), mode_t(0600));
        QCOMPARE(FolderEntries(m_dir->path()), QStringList{"Konvix.dbs"});
    }

    // Each encryption draws a new salt and nonce.
    void freshSaltAndNonce()
    {
        WriteBytes(m_db, m_encrypted);
        QVERIFY(DBDecrypt(m_db, "Geheim"));
        QVERIFY(DBEncrypt(m_db, "Geheim"));
        const QByteArray again = ReadBytes(m_db);
        QCOMPARE(again.size(), m_encrypted.size());
        QVERIFY(again.left(20) == m_encrypted.left(20));   // magic and parameters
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
        QCOMPARE(ReadBytes(m_db), m_encrypted);
        QCOMPARE(FolderEntries(m_dir->path()), QStringList{"Konvix.dbs"});
        QVERIFY(DBDecrypt(m_db, "Geheim"));
        QCOMPARE(ReadBytes(m_db), m_plain);
    }

    void changedFileIsRejected_data()
    {
        QTest::addColumn<QString>("change");   // flip, cut or append
        QTest::addColumn<int>("offset");       // negative: from the end
        const int size = m_encrypted.size();
        QTest::newRow("magic") << "flip" << 0;
        QTest::newRow("version") << "flip" << 8;
        QTest::newRow("scrypt cost") << "flip" << 11;
        QTest::newRow("scrypt r") << "flip" << 15;
        QTest::newRow("salt") << "flip" << 27;
        QTest::newRow("nonce") << "flip" << 40;
        QTest::newRow("first ciphertext byte") << "flip" << 48;
        QTest::newRow("middle of ciphertext") << "flip" << size / 2;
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
        QCOMPARE(FolderEntries(m_dir->path()), QStringList{"Konvix.dbs"});
    }

    void stateOfFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");   // null: nothing is created
        QTest::addColumn<QString>("state");
        QTest::newRow("missing") << "fehlt.dbs" << QByteArray() << QString();
        QTest::newRow("empty") << "leer.dbs" << QByteArray("") << kUnencrypted;
        QTest::newRow("sqlite") << "Konvix.dbs" << QByteArray() << kUnencrypted;
        QTest::newRow("text") << "text.dbs" << QByteArray("Hallo Welt\n") << kUnencrypted;
        QTest::newRow("start of magic only") << "kurz.dbs" << QByteArray("ZBCRY") << kUnencrypted;
        QTest::newRow("encrypted") << "enc.dbs" << m_encrypted << QStringLiteral("aes-128");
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
        if (::geteuid() == 0)
            QSKIP("root can read any file");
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
        QVERIFY(!DBEncrypt(m_db, "Geheim"));
        QVERIFY(!DBEncrypt(m_db, "Anderes"));
        QCOMPARE(ReadBytes(m_db), once);

        // Decrypting a plain file is refused.
        QVERIFY(DBDecrypt(m_db, "Geheim"));
        QVERIFY(!DBDecrypt(m_db, "Geheim"));
        QCOMPARE(ReadBytes(m_db), m_plain);

        // A missing file is not created by either operation.
        const QString missing = m_dir->filePath("fehlt.dbs");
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

        const QByteArray stageName = stage.toLatin1();
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            SetDBCryptStageHook([&stageName](const char* reached) {
                if (std::strcmp(reached, stageName.constData()) == 0)
                    _exit(42);
            });
            const bool ok = encrypt ? DBEncrypt(m_db, "Geheim") : DBDecrypt(m_db, "Geheim");
            _exit(ok ? 1 : 2);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 42);

        if (stage == "written") {
            QCOMPARE(ReadBytes(m_db), before);
            QCOMPARE(CountRows(m_db), encrypt ? 1500 : -1);
            QCOMPARE(FolderEntries(m_dir->path()).size(), 2);   // the leftover
        } else {
            const QByteArray now = ReadBytes(m_db);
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
        QVERIFY(DBDecrypt(m_db, "Geheim"));
        QCOMPARE(ReadBytes(m_db), m_plain);
        QCOMPARE(FolderEntries(m_dir->path()), QStringList{"Konvix.dbs"});
    }

    void encryptedCopyLeavesSourceAlone()
    {
        const QString copy = m_dir->filePath("Sicherung.dbs");
        WriteBytes(copy, "older backup");
        QVERIFY(DBEncryptCopy(m_db, copy, "Geheim"));
        QCOMPARE(ReadBytes(m_db), m_plain);
        QCOMPARE(CountRows(m_db), 1500);
        QCOMPARE(DBEncryptionState(copy), QStringLiteral("aes-128"));
        QCOMPARE(ModeOf(copy), mode_t(0600));
        QVERIFY(DBDecrypt(copy, "Geheim"));
        QCOMPARE(ReadBytes(copy), m_plain);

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
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(DBEncryptionState(m_db), QStringLiteral("aes-128"));
        QVERIFY(DBDecrypt(link, "Geheim"));
        QCOMPARE(ReadBytes(m_db), m_plain);
    }
};

ZB_CORE_TEST_MAIN(TestDBCrypt)
#include "tst_dbcrypt.moc"
