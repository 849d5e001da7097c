// zahlbord-cli report run as a separate process in this test's private HOME
// on a data directory given with --daten: one statement written as PDF,
// and each refusal with its German message.

#include "CliRun.h"
#include "TestMain.h"

#include "core/backup/Sicherung.h"
#include "core/store/DBCrypt.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

using namespace zb;

namespace {

QString pdfText(const QString& file, bool layout = false)
{
    QProcess p;
    QStringList args;
    if (layout)
        args << "-layout";
    p.start("pdftotext", args << file << "-");
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Working folders of the command line with a decrypted copy.
QStringList scratchLeft()
{
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR"))
        .entryList({QLatin1String(zb::kArbeitsordnerPrefix) + "*"}, QDir::Dirs | QDir::Hidden);
}

} // namespace

class TestCliReport : public QObject {
    Q_OBJECT

    QTemporaryDir m_daten;
    QTemporaryDir m_out;

private slots:
    void initTestCase()
    {
        Store().Open(m_daten.filePath("Konvix.dbs"));
        QVERIFY(CreateTables());
        Store().Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES ('RB00000001', 'Laden', '2020')");
        int n = 0;
        for (const auto& [datum, betrag, art] : {std::tuple{"2024-01-01", "1190.00", 1}, std::tuple{"2024-06-30", "107.00", 2},
                                                 std::tuple{"2024-07-01", "5000.00", 1}})
            Store().Exec("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, Kategorie, "
                         "Betrag, Steuer, Buchungsart) VALUES (:I, 'RB00000001', :N, :D, 'Posten', 'Waren', :B, "
                         "'19', :A)",
                         {{"I", QStringLiteral("BU%1").arg(++n, 8, 10, QLatin1Char('0'))},
                          {"N", QStringLiteral("2024%1").arg(n, 4, 10, QLatin1Char('0'))},
                          {"D", QString::fromLatin1(datum)},
                          {"B", QString::fromLatin1(betrag)},
                          {"A", art}});
        Store().Close();
    }

    // The detailed statement of the first half year with tax and a
    // company line: a landscape PDF with the bookings of the period only.
    void report()
    {
        const QString pdf = m_out.filePath("halbjahr.pdf");
        const Run r = cli({"report", "ausfuehrlich", "--buch", "Laden", "--von", "01.01.2024", "--bis", "30.06.2024",
                           "--steuer", "--sortieren", "--firma", "Laden am Markt", "--daten", m_daten.path(), "--pdf",
                           pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains("Der Bericht wurde als PDF-Datei gespeichert. (1 Seiten)"), qPrintable(r.out));
        const QString text = pdfText(pdf);
        for (const char* expected : {"Einnahme-/Überschuss-Rechnung ausführlich", "Laden am Markt", "Zahlbord: Laden",
                                     "Zeitraum: 01. Januar 2024 bis 30. Juni 2024", "Einnahmen Januar 2024",
                                     "Ausgaben Juni 2024", "1.190,00 €", "1.000,00 €", "107,00 €", "89,92 €",
                                     "1.083,00 €", "910,08 €", "Seite 1"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!text.contains("5.000,00"));
        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QString meta = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(meta.contains(QRegularExpression("Page size:\\s+(841\\.[89]\\d*|842) x 595(\\.[23]\\d*)? pts \\(A4\\)")),
                 qPrintable(meta));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QStringList base{"report", "vereinfacht", "--buch", "Laden"};
        QTest::newRow("unknown book") << QStringList{"report", "vereinfacht", "--buch", "Keller", "--von",
                                                     "01.01.2024", "--bis", "31.12.2024"}
                                      << "Das Zahlbord \"Keller\" wurde nicht gefunden.";
        QTest::newRow("bad start") << base + QStringList{"--von", "31.02.2024", "--bis", "31.12.2024"}
                                   << "Das Anfangsdatum ist ungültig!";
        QTest::newRow("bad end") << base + QStringList{"--von", "01.01.2024", "--bis", "2024-12-31"}
                                 << "Das Enddatum ist ungültig!";
        QTest::newRow("one day") << base + QStringList{"--von", "01.01.2024", "--bis", "01.01.2024"}
                                 << "Das Anfangsdatum muss vor dem Enddatum liegen!";
        QTest::newRow("unknown kind") << QStringList{"report", "monatlich", "--buch", "Laden"}
                                      << "Unbekannte Berichtsart \"monatlich\"";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const QString pdf = m_out.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
        const Run r = cli(args + QStringList{"--daten", m_daten.path(), "--pdf", pdf});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(pdf));
    }

    void fileCannotBeWritten()
    {
        const QString pdf = m_out.filePath("fehlt/bericht.pdf");
        const Run r = cli({"report", "kategorien", "--buch", "Laden", "--von", "01.01.2024", "--bis", "31.12.2024",
                           "--daten", m_daten.path(), "--pdf", pdf});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.startsWith(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden. Die Datei oder der "
                                                 "Ordner ist nicht vorhanden.\nSystemmeldung: ")
                                      .arg(pdf)),
                 qPrintable(r.err));
    }

    // A protected database stays encrypted, byte for byte, after a report,
    // after a refused one and after an interrupt; no decrypted copy is left.
    void protectedDatabaseStaysEncrypted()
    {
        QTemporaryDir daten;
        const QString db = daten.filePath("Konvix.dbs");
        QVERIFY(QFile::copy(m_daten.filePath("Konvix.dbs"), db));
        // Ballast, so that the decryption takes long enough to be interrupted.
        Store().Open(db);
        Store().Exec("CREATE TABLE ballast (b BLOB)");
        Store().Exec("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM s WHERE i<3000) "
                     "INSERT INTO ballast SELECT randomblob(10000) FROM s");
        Store().Close();
        QVERIFY(DBEncrypt(db, "geheim"));
        const QByteArray encrypted = readAll(db);
        const QString pdf = m_out.filePath("geschuetzt.pdf");
        const QStringList args = {"report", "vereinfacht", "--von", "01.01.2024", "--bis", "31.12.2024",
                                  "--daten", daten.path(), "--passwort-fd", "0", "--pdf", pdf};

        Run r = cli(QStringList(args) << "--buch" << "Laden", "geheim\n");
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(readAll(db), encrypted);
        QCOMPARE(DBEncryptionState(db), QString::fromLatin1(kDBStateEncrypted));
        QVERIFY2(scratchLeft().isEmpty(), qPrintable(scratchLeft().join(", ")));

        r = cli(QStringList(args) << "--buch" << "Werkstatt", "geheim\n");
        QCOMPARE(r.code, 1);
        QCOMPARE(readAll(db), encrypted);
        QVERIFY2(scratchLeft().isEmpty(), qPrintable(scratchLeft().join(", ")));

        QProcess p;
        QVERIFY(startCli(p, QStringList(args) << "--buch" << "Laden", "geheim\n"));
        const bool signalled = signalWhen(p, SIGINT, [] { return !scratchLeft().isEmpty(); });
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(readAll(db), encrypted);
        QVERIFY2(scratchLeft().isEmpty(), qPrintable(scratchLeft().join(", ")));
        if (!signalled)
            QSKIP("the run ended before the interrupt could be sent");
        QCOMPARE(p.exitCode(), 128 + SIGINT);
    }
};

ZB_CORE_TEST_MAIN(TestCliReport)

#include "tst_cli_report.moc"
