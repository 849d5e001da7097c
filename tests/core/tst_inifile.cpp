// The settings file: defaults, names without regard to case, Windows-1252
// bytes on disk, immediate atomic writes, failures that stay silent, a
// file read whole, and one that cannot be read never written over.

#include "TestMain.h"

#include "core/DataPlaces.h"
#include "core/Folders.h"
#include "core/IniFile.h"

#include <QTemporaryDir>
#include <unistd.h>

using namespace zb;

namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void missingFileGivesDefaults();
    void readsExistingWindowsFile();
    void readInteger_data();
    void readInteger();
    void namesIgnoreCase();
    void windows1252RoundTrip();
    void valuesThatCannotBeStored_data();
    void valuesThatCannotBeStored();
    void writesAreImmediateAndKeepOtherKeys();
    void blanksAroundValueSurvive();
    void unwritableFolderIsIgnored();
    void nulBytesHideNothing();
    void unreadableFileIsNotWrittenOver_data();
    void unreadableFileIsNotWrittenOver();

private:
    QTemporaryDir* FDir = nullptr;
    QString FPath;
};

void TestIniFile::init()
{
    delete FDir;
    FDir = new QTemporaryDir;
    QVERIFY(FDir->isValid());
    FPath = FDir->filePath("Konvix.ini");
}

void TestIniFile::missingFileGivesDefaults()
{
    TIniFile ini(FPath);
    QCOMPARE(ini.ReadString("CONFIG", "Waehrung", "€"), QStringLiteral("€"));
    QCOMPARE(ini.ReadInteger("WINDOW", "Width", 1000), 1000);
    QCOMPARE(ini.ReadBool("DBPATH", "Default", true), true);
    QCOMPARE(ini.ReadBool("WINDOW", "Maximized", false), false);
    QVERIFY(!ini.SectionExists("WINDOW"));
    QVERIFY(!ini.ValueExists("WINDOW", "Width"));
    QVERIFY(!QFile::exists(FPath));   // reading never creates the file

    // A folder in place of the file reads like a missing file.
    QVERIFY(QDir().mkpath(FPath));
    QCOMPARE(TIniFile(FPath).ReadInteger("WINDOW", "Width", 1000), 1000);
}

void TestIniFile::readsExistingWindowsFile()
{
    WriteBytes(FPath, "; comment\r\n[WINDOW]\r\nLeft=-300\r\nTop = 12 \r\n\r\n[CONFIG]\r\nWaehrung=\r\n"
                      "[BACKUP]\r\nPath=C:\\Daten\\Sicherung\r\n");
    TIniFile ini(FPath);
    QCOMPARE(ini.ReadInteger("WINDOW", "Left", 0), -300);
    QCOMPARE(ini.ReadInteger("WINDOW", "Top", 0), 12);
    QVERIFY(ini.ValueExists("CONFIG", "Waehrung"));
    QCOMPARE(ini.ReadString("CONFIG", "Waehrung", "€"), QString());   // present but blank
    QCOMPARE(ini.ReadString("BACKUP", "Path", ""), QStringLiteral("C:\\Daten\\Sicherung"));
    QCOMPARE(ini.ReadString("WINDOW", "Missing", "d"), QStringLiteral("d"));
    QCOMPARE(ini.ReadString("NOSECTION", "Left", "d"), QStringLiteral("d"));
    QVERIFY(ini.SectionExists("BACKUP"));
    QVERIFY(!ini.SectionExists("PRINTER"));

    // Writing one key leaves the comment and the other keys in place.
    QVERIFY(ini.WriteInteger("WINDOW", "Width", 1000));
    const QByteArray after = ReadBytes(FPath);
    QVERIFY(after.contains("; comment"));
    QVERIFY(after.contains("Left=-300\r\n"));
    QVERIFY(after.contains("Width=1000\r\n"));
    QVERIFY(after.contains("Path=C:\\Daten\\Sicherung\r\n"));
}

void TestIniFile::readInteger_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("boolean");
    QTest::newRow("0") << QByteArray("0") << 0 << false;
    QTest::newRow("1") << QByteArray("1") << 1 << true;
    QTest::newRow("2 is true") << QByteArray("2") << 2 << true;
    QTest::newRow("-1 is true") << QByteArray("-1") << -1 << true;
    QTest::newRow("not a number") << QByteArray("ja") << 77 << true;    // defaults
    QTest::newRow("empty") << QByteArray("") << 77 << true;
    QTest::newRow("too big") << QByteArray("99999999999") << 77 << true;
}

void TestIniFile::readInteger()
{
    QFETCH(QByteArray, value);
    QFETCH(int, integer);
    QFETCH(bool, boolean);
    WriteBytes(FPath, "[CHART]\r\nMarks=" + value + "\r\n");
    TIniFile ini(FPath);
    QCOMPARE(ini.ReadInteger("CHART", "Marks", 77), integer);
    QCOMPARE(ini.ReadBool("CHART", "Marks", true), boolean);
}

void TestIniFile::namesIgnoreCase()
{
    TIniFile ini(FPath);
    QVERIFY(ini.WriteString("Config", "WAEHRUNG", "sfr"));
    QCOMPARE(ini.ReadString("CONFIG", "Waehrung", "€"), QStringLiteral("sfr"));
    QCOMPARE(ini.ReadString("config", "waehrung", "€"), QStringLiteral("sfr"));
    QVERIFY(ini.SectionExists("cOnFiG"));
    QVERIFY(ini.ValueExists("CONFIG", "waehrung"));

    // Writing with other letter case replaces the one key, it adds no second.
    QVERIFY(ini.WriteString("CONFIG", "Waehrung", "dkr"));
    QCOMPARE(ini.ReadString("config", "WAEHRUNG", ""), QStringLiteral("dkr"));
    QCOMPARE(ReadBytes(FPath).count("=dkr"), 1);
    QCOMPARE(ReadBytes(FPath).toLower().count("waehrung"), 1);
}

void TestIniFile::windows1252RoundTrip()
{
    TIniFile ini(FPath);
    const QString unit = QStringLiteral("€");
    const QString path = QStringLiteral("/home/jürgen/Größe – Büro");
    QVERIFY(ini.WriteString("CONFIG", "Waehrung", unit));
    QVERIFY(ini.WriteString("BACKUP", "Path", path));
    QVERIFY(ini.WriteBool("DBPATH", "Default", false));

    const QByteArray bytes = ReadBytes(FPath);
    QVERIFY(bytes.contains("Waehrung=\x80\r\n"));
    QVERIFY(bytes.contains("Path=/home/j\xfcrgen/Gr\xf6\xdf" "e \x96 B\xfcro\r\n"));
    QVERIFY(bytes.contains("Default=0\r\n"));
    QVERIFY(!bytes.contains("\xc3"));   // no UTF-8 anywhere

    TIniFile other(FPath);
    QCOMPARE(other.ReadString("CONFIG", "Waehrung", ""), unit);
    QCOMPARE(other.ReadString("BACKUP", "Path", ""), path);
    QCOMPARE(other.ReadBool("DBPATH", "Default", true), false);
}

void TestIniFile::valuesThatCannotBeStored_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("outside Windows-1252") << "CONFIG" << "Waehrung" << QStringLiteral("₽");
    QTest::newRow("Polish letter in path") << "BACKUP" << "Path" << QStringLiteral("/daten/Łódź");
    QTest::newRow("line break injects a key") << "CONFIG" << "Waehrung" << "x\r\nDefault=0";
    QTest::newRow("value in quotes") << "CONFIG" << "Waehrung" << "\"sfr\"";
    QTest::newRow("empty key") << "CONFIG" << "" << "x";
    QTest::newRow("key with equals") << "CONFIG" << "a=b" << "x";
    QTest::newRow("section with bracket") << "CON]FIG" << "Waehrung" << "x";
    QTest::newRow("section with blank at end") << "CONFIG " << "Waehrung" << "x";
}

void TestIniFile::valuesThatCannotBeStored()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    TIniFile ini(FPath);
    QVERIFY(ini.WriteString("CONFIG", "Waehrung", "sfr"));
    const QByteArray before = ReadBytes(FPath);
    QVERIFY(!ini.WriteString(section, key, value));
    QCOMPARE(ReadBytes(FPath), before);   // nothing mangled, nothing added
    QCOMPARE(ini.ReadString("CONFIG", "Waehrung", ""), QStringLiteral("sfr"));
}

void TestIniFile::writesAreImmediateAndKeepOtherKeys()
{
    TIniFile first(FPath);
    TIniFile second(FPath);
    QVERIFY(first.WriteInteger("WINDOW", "Width", 1200));
    // Visible at once to another reader of the same file.
    QCOMPARE(second.ReadInteger("WINDOW", "Width", 1000), 1200);
    QVERIFY(second.WriteInteger("WINDOW", "Height", 800));
    // The first writer's next write does not drop the second writer's key.
    QVERIFY(first.WriteInteger("WINDOW", "Left", 5));
    QCOMPARE(second.ReadInteger("WINDOW", "Height", 0), 800);
    QCOMPARE(second.ReadInteger("WINDOW", "Width", 0), 1200);
    QCOMPARE(second.ReadInteger("WINDOW", "Left", 0), 5);
    // The file is replaced, never left half-written next to a temporary.
    QCOMPARE(QDir(FDir->path()).entryList(QDir::Files), QStringList{"Konvix.ini"});
}

void TestIniFile::blanksAroundValueSurvive()
{
    TIniFile ini(FPath);
    QVERIFY(ini.WriteString("BACKUP", "Path", " /mnt/Sicherung "));
    QVERIFY(ini.WriteString("BACKUP", "Date", ""));
    QCOMPARE(ini.ReadString("BACKUP", "Path", ""), QStringLiteral(" /mnt/Sicherung "));
    QVERIFY(ini.ValueExists("BACKUP", "Date"));
    QCOMPARE(ini.ReadString("BACKUP", "Date", "x"), QString());
}

void TestIniFile::unwritableFolderIsIgnored()
{
    // A "folder" that is a plain file: no one, not even root, can write there.
    const QString blocker = FDir->filePath("blocker");
    WriteBytes(blocker, "x");
    TIniFile blocked(blocker + "/Konvix.ini");
    QVERIFY(!blocked.WriteInteger("WINDOW", "Width", 1000));
    QCOMPARE(blocked.ReadInteger("WINDOW", "Width", 1000), 1000);

    // A folder that does not exist.
    TIniFile nowhere(FDir->filePath("missing/sub/Konvix.ini"));
    QVERIFY(!nowhere.WriteBool("CHART", "Marks", true));
    QCOMPARE(nowhere.ReadBool("CHART", "Marks", false), false);

    // A read-only folder keeps the old file; only checkable without root
    // rights, which ignore file permissions.
    const QString folder = FDir->filePath("readonly");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/Konvix.ini";
    WriteBytes(path, "[WINDOW]\r\nWidth=900\r\n");
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    QFile::setPermissions(path, QFile::ReadOwner);
    if (!QFileInfo(path).isWritable()) {
        TIniFile ini(path);
        QVERIFY(!ini.WriteInteger("WINDOW", "Width", 1000));
        QCOMPARE(ini.ReadInteger("WINDOW", "Width", 0), 900);
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A NUL byte (a crash of the disk or an editor) once ended the reading:
// everything after it was lost, and the next write stored the file without
// it, so the program opened a new, empty database in the default folder.
void TestIniFile::nulBytesHideNothing()
{
    const QByteArray text = QByteArray("[WINDOW]\r\nWidth=1100\r\nHei\0ght=700\r\n\0\0\0\0[DBPATH]\r\n"
                                       "Default=0\r\nOther=/daten/buero\r\n",
                                       80);
    QVERIFY(text.endsWith("buero\r\n"));
    WriteBytes(FPath, text);
    TIniFile ini(FPath);
    QCOMPARE(ini.ReadInteger("WINDOW", "Height", 0), 700);
    QCOMPARE(ini.ReadString("DBPATH", "Other", QString()), QStringLiteral("/daten/buero"));
    QVERIFY(ini.WriteInteger("WINDOW", "Left", 5));
    const QByteArray after = ReadBytes(FPath);
    QVERIFY(!after.contains('\0'));
    QCOMPARE(TIniFile(FPath).ReadString("DBPATH", "Other", QString()), QStringLiteral("/daten/buero"));
    QVERIFY(!TIniFile(FPath).ReadBool("DBPATH", "Default", true));
    QCOMPARE(TIniFile(FPath).ReadInteger("WINDOW", "Width", 0), 1100);

    // The data places follow the whole file as well.
    QVERIFY(QDir().mkpath(SettingsFolderPath()));
    WriteBytes(SettingsFilePath(), text);
    QCOMPARE(ReadDataPlaces().dataDir, QStringLiteral("/daten/buero/"));
    QCOMPARE(ReadDataPlaces().dbFile, QStringLiteral("/daten/buero/Konvix.dbs"));
    QFile::remove(SettingsFilePath());
}

void TestIniFile::unreadableFileIsNotWrittenOver_data()
{
    QTest::addColumn<QString>("why");
    QTest::newRow("far too large") << "large";
    if (::geteuid() != 0)
        QTest::newRow("no permission") << "closed";
}

// The reads give the defaults, but no write may store them over the
// settings the file holds.
void TestIniFile::unreadableFileIsNotWrittenOver()
{
    QFETCH(QString, why);
    QByteArray text = "[DBPATH]\r\nDefault=0\r\nOther=/daten/buero\r\n";
    if (why == "large")
        text += "[X]\r\n" + QByteArray(5 * 1024 * 1024, ';') + "\r\n";
    WriteBytes(FPath, text);
    if (why == "closed")
        QVERIFY(QFile::setPermissions(FPath, QFileDevice::Permissions()));
    TIniFile ini(FPath);
    QVERIFY(ini.ReadBool("DBPATH", "Default", true));
    QVERIFY(!ini.WriteBool("DBPATH", "Default", true));
    QVERIFY(!ini.WriteString("WINDOW", "Left", "5"));
    QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(ReadBytes(FPath), text);
}

ZB_CORE_TEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
