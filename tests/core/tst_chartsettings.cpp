// The chart settings shared by the chart page and the command line: which
// keys are read, their defaults, the currency rule, and what is written.

#include "TestMain.h"

#include "core/IniFile.h"
#include "core/charts/ChartSettings.h"

#include <QTemporaryDir>
#include <memory>

using namespace zb;

namespace {

// Opens with Truncate so a file left by an earlier row is replaced. A failed check here returns
// from this helper only, and the test records the failure.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestChartSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void read_data();
    void read();
    void writeKeepsOtherKeys();

private:
    std::unique_ptr<QTemporaryDir> FDir;
    QString FPath;
};

void TestChartSettings::init()
{
    // Runs before every test function and every data row. Assigning a new QTemporaryDir destroys
    // the previous one, and with it that row's folder, so each row starts without a settings file.
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    // Only the path is set here; rows whose file column is empty never create the file.
    FPath = FDir->filePath("Konvix.ini");
}

void TestChartSettings::read_data()
{
    QTest::addColumn<QByteArray>("file");   // empty: no file at all
    QTest::addColumn<bool>("view3D");
    QTest::addColumn<bool>("marks");
    QTest::addColumn<bool>("profit");
    QTest::addColumn<QString>("unit");

    // With nothing to read, all three view switches default to true and the unit to "€".
    QTest::newRow("no file") << QByteArray() << true << true << true << QStringLiteral("€");
    QTest::newRow("each key on its own")
        << QByteArray("[CHART]\r\nView3D=0\r\nMarks=1\r\nProfit=0\r\n") << false << true << false << QStringLiteral("€");
    // Lower-case section and key names still switch marks off, so names match regardless of case.
    QTest::newRow("only marks off") << QByteArray("[chart]\r\nmarks=0\r\n") << true << false << true << QStringLiteral("€");
    // The same keys under another section are ignored, so the defaults hold.
    QTest::newRow("keys of another section")
        << QByteArray("[WINDOW]\r\nView3D=0\r\nMarks=0\r\nProfit=0\r\n") << true << true << true << QStringLiteral("€");
    QTest::newRow("own unit") << QByteArray("[CONFIG]\r\nWaehrung=sfr\r\n") << true << true << true << QStringLiteral("sfr");
    // A unit of blanks only falls back to "€" instead of staying blank.
    QTest::newRow("blank unit") << QByteArray("[CONFIG]\r\nWaehrung=  \r\n") << true << true << true << QStringLiteral("€");
}

void TestChartSettings::read()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, view3D);
    QFETCH(bool, marks);
    QFETCH(bool, profit);
    QFETCH(QString, unit);
    if (!file.isEmpty())
        WriteBytes(FPath, file);
    const zb::TChartEinstellungen e = zb::ChartEinstellungenLesen(TIniFile(FPath));
    QCOMPARE(e.Ansicht.View3D, view3D);
    QCOMPARE(e.Ansicht.ShowMarks, marks);
    QCOMPARE(e.Ansicht.ShowGewinn, profit);
    QCOMPARE(e.Waehrung, unit);
}

void TestChartSettings::writeKeepsOtherKeys()
{
    WriteBytes(FPath, "[CONFIG]\r\nWaehrung=sfr\r\n[CHART]\r\nView3D=1\r\n");
    TIniFile ini(FPath);
    // The values go in the order View3D, ShowMarks, ShowGewinn, as the checks below compare them.
    zb::ChartAnsichtSchreiben(ini, {false, true, false});
    const zb::TChartEinstellungen e = zb::ChartEinstellungenLesen(ini);
    QCOMPARE(e.Ansicht.View3D, false);
    QCOMPARE(e.Ansicht.ShowMarks, true);
    QCOMPARE(e.Ansicht.ShowGewinn, false);
    QCOMPARE(e.Waehrung, QStringLiteral("sfr"));
    // Profit is stored as the integer 0; the default of 7 would only come back if the key were
    // missing.
    QCOMPARE(ini.ReadInteger("CHART", "Profit", 7), 0);
}

ZB_CORE_TEST_MAIN(TestChartSettings)
#include "tst_chartsettings.moc"
