// Where the program finds the files it brings along: beside itself in the
// build folder, in share/zahlbord relative to itself once installed.

#include "TestMain.h"

#include "core/Folders.h"

#include <QTemporaryDir>

using namespace zb;

// Each test builds a throwaway prefix with a bin folder and a share/zahlbord folder, so only where
// the file itself exists decides the path returned.
class TestDataFiles : public QObject {
    Q_OBJECT

private slots:
    // Rows cover the file only beside the program, only installed, in both places and in neither.
    // The expected path is relative and is appended to the temporary prefix.
    void programDataFile_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("expected");   // relative to the prefix
        QTest::newRow("build folder") << true << false << "bin/Konvix.chm";
        QTest::newRow("installed") << false << true << "share/zahlbord/Konvix.chm";
        QTest::newRow("both: beside the program wins") << true << true << "bin/Konvix.chm";
        QTest::newRow("neither: beside the program, for the message") << false << false << "bin/Konvix.chm";
    }

    void programDataFile()
    {
        QFETCH(bool, beside);
        QFETCH(bool, installed);
        QFETCH(QString, expected);
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QString root = prefix.path() + QLatin1Char('/');
        QVERIFY(QDir().mkpath(root + "bin"));
        QVERIFY(QDir().mkpath(root + "share/zahlbord"));
        if (beside)
            QVERIFY(QFile(root + "bin/Konvix.chm").open(QIODevice::WriteOnly));
        if (installed)
            QVERIFY(QFile(root + "share/zahlbord/Konvix.chm").open(QIODevice::WriteOnly));
        // The lookup gets the bin folder with its trailing slash as the program folder. With
        // neither file present the result is still root + "bin/Konvix.chm", so a message can name
        // the place searched first.
        QCOMPARE(ProgramDataFileFor(root + "bin/", QStringLiteral("Konvix.chm")), root + expected);
    }

    void programDataFile_aFolderOfThatNameIsNoFile()
    {
        QTemporaryDir prefix;
        const QString root = prefix.path() + QLatin1Char('/');
        // mkpath makes a directory at the path where the file would be beside the program. The
        // test shows such a directory does not count as the file, so the installed copy is
        // returned.
        QVERIFY(QDir().mkpath(root + "bin/Konvix.chm"));
        QVERIFY(QDir().mkpath(root + "share/zahlbord"));
        QVERIFY(QFile(root + "share/zahlbord/Konvix.chm").open(QIODevice::WriteOnly));
        QCOMPARE(ProgramDataFileFor(root + "bin/", QStringLiteral("Konvix.chm")),
                 root + "share/zahlbord/Konvix.chm");
    }
};

ZB_CORE_TEST_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
