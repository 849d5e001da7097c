// zahlbord-cli chart run as a separate process in this test's private HOME:
// a chart written as PNG of the asked size, and a refusal with its German
// message.

#include "CliRun.h"
#include "TestMain.h"

#include "core/Folders.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"

#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

using namespace zb;

// Every test except the last runs the tool without --daten, so the child reads the default data
// directory filled in initTestCase.
class TestCliChart : public QObject {
    Q_OBJECT

    QTemporaryDir m_out;

private slots:
    void initTestCase()
    {
        // mkpath because the folder may not exist yet; DefaultDataDir() is joined to the file name
        // without a separator, so its value must end in one.
        QDir().mkpath(DefaultDataDir());
        Store().Open(DefaultDataDir() + QStringLiteral("Konvix.dbs"));
        QVERIFY(CreateTables());
        // A single book, Laden, starting in 2024, with one income of 1200.00 on 2024-03-01 so that
        // the yearly chart has something to draw.
        Store().Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID, Unternehmen_ID, Finanzamt_ID, Bezeichnung, "
                                    "Startjahr, Beschreibung) VALUES ('RB00000001', '', '', 'Laden', '2024', '')"));
        Store().Exec(QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Betrag, Buchungsart) "
                                    "VALUES ('BU00000001', 'RB00000001', '1', '2024-03-01', '1200.00', 1)"));
        // The store is closed before any child process opens the same file.
        Store().Close();
    }

    void writesPng()
    {
        const QString png = m_out.filePath(QStringLiteral("jahr.png"));
        const Run r = cli({"chart", "jahresauswertung", "--jahr", "2024", "--buch", "Laden", "--png", png,
                           "--breite", "640", "--hoehe", "360"});
        QCOMPARE(r.code, 0);
        // A successful run writes nothing to stderr.
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), QStringLiteral("Die Auswertung wurde als PNG-Datei gespeichert."));
        QImageReader reader(png);
        QCOMPARE(reader.format(), QByteArray("png"));
        // The requested --breite and --hoehe are the exact pixel size of the image.
        QCOMPARE(reader.size(), QSize(640, 360));
    }

    void refusesUnknownBook()
    {
        const QString png = m_out.filePath(QStringLiteral("nichts.png"));
        const Run r = cli({"chart", "jahresvergleich", "--buch", "Werkstatt", "--png", png});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.trimmed(), QStringLiteral("Das Zahlbord \"Werkstatt\" wurde nicht gefunden."));
        // A refused chart must not leave a file behind.
        QVERIFY(!QFile::exists(png));
    }

    // --daten reads another data directory than the settings name.
    void readsGivenDataDirectory()
    {
        QTemporaryDir other;
        // A copy of the default database in a second folder; success here shows the chart is read
        // through --daten.
        QVERIFY(QFile::copy(DefaultDataDir() + QStringLiteral("Konvix.dbs"), other.filePath(QStringLiteral("Konvix.dbs"))));
        const QString png = m_out.filePath(QStringLiteral("anderswo.png"));
        Run r = cli({"chart", "jahresvergleich", "--buch", "Laden", "--png", png, "--daten", other.path()});
        QCOMPARE(r.code, 0);
        QVERIFY(QFile::exists(png));

        QTemporaryDir empty;
        // An empty folder has no database. Only a nonzero exit code is required, not exactly 1.
        r = cli({"chart", "jahresvergleich", "--buch", "Laden", "--png", png, "--daten", empty.path()});
        QVERIFY(r.code != 0);
        QVERIFY2(r.err.contains(QStringLiteral("Die Datenbank wurde nicht gefunden")), qPrintable(r.err));
    }
};

ZB_CORE_TEST_MAIN(TestCliChart)

#include "tst_clichart.moc"
