// The built-in town list.

#include "TestMain.h"

#include "core/Staedte.h"

using namespace zb;

// Checks the bundled list of town names and the raw resource bytes it is decoded from.
class TestStaedte : public QObject {
    Q_OBJECT
private slots:
    void listShape();
    void resourceBytes();
};

void TestStaedte::listShape()
{
    const QStringList names = LoadStaedteList();
    // The distinct town names of the municipality register of 30.11.2025.
    QCOMPARE(names.size(), 2052);
    QCOMPARE(names.first(), QStringLiteral("Aach"));
    QCOMPARE(names.mid(1, 2), (QStringList{"Aachen", "Aalen"}));
    QCOMPARE(names.last(), QStringLiteral("Zwönitz"));
    // Umlauts and ß decoded from single Windows-1252 bytes.
    QVERIFY(names.contains(QStringLiteral("Lübeck")));
    QVERIFY(names.contains(QStringLiteral("Gießen")));
    QVERIFY(names.contains(QStringLiteral("Königstein (Sächsische Schweiz)")));
    QVERIFY(names.contains(QStringLiteral("Öhringen")));
    // Each name must be non-empty, free of surrounding blanks, decoded without replacement
    // characters and at most 31 characters long.
    for (const QString& name : names) {
        QVERIFY2(!name.isEmpty() && name == name.trimmed(), qPrintable(name));
        QVERIFY2(!name.contains(QChar::ReplacementCharacter), qPrintable(name));
        QVERIFY2(name.size() <= 31, qPrintable(name));
    }
    // A set of the names has as many entries as the list only when no name appears twice.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
}

void TestStaedte::resourceBytes()
{
    // Loading the list registers the resource, so this call must come before the file is opened.
    LoadStaedteList();   // registers the resource
    QFile file(":/core/DE_STAEDTE");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 2052 names need 2051 separators: each one is CR LF and the last name has none, so the count
    // of bare line feeds matches too.
    QCOMPARE(bytes.count("\r\n"), 2051);
    QCOMPARE(bytes.count('\n'), 2051);          // no bare line feeds
    QVERIFY(!bytes.endsWith("\n"));
    QVERIFY(bytes.endsWith("Zw\xf6nitz"));
    QVERIFY(!bytes.contains("\xc3"));           // not UTF-8
}

ZB_CORE_TEST_MAIN(TestStaedte)
#include "tst_staedte.moc"
