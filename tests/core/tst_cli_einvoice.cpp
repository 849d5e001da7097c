// zahlbord-cli rechnung: the invoice's fields as German text, the readable
// view as PDF (its amounts read back with pdftotext), the refusals of an
// unreadable invoice and of an output file that belongs to the data.

#include "CliRun.h"
#include "TestERechnung.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString pdfText(const QString& file)
{
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestCliEInvoice : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_daten;

private slots:
    void initTestCase()
    {
        m_daten = m_dir.filePath("daten");
        QVERIFY(QDir().mkpath(m_daten));
        write(m_dir.filePath("zwei.xml"), UblRechnung(ZweiSaetze()));
        TTestRechnung falsch;
        falsch.summePositionen = QStringLiteral("210.00");
        write(m_dir.filePath("falsch.xml"), UblRechnung(falsch));
        write(m_dir.filePath("kaputt.xml"), "<ubl:Invoice xmlns:ubl=\"urn:oasis:names:tc:ubl:schema:xsd:Invoice-2\">");
    }

    void text_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QStringList>("zeilen");
        QTest::newRow("two rates") << "zwei.xml"
                                   << QStringList{"Rechnung RE-2026-17", "Verkäufer: Muster GmbH", "  10115 Berlin",
                                                  "  USt-IdNr.: DE123456789", "Käufer: Handel Meier",
                                                  "Rechnungsnummer: RE-2026-17", "Rechnungsdatum: 30.11.2026",
                                                  "Fälligkeitsdatum: 14.12.2026", "Positionen: 2",
                                                  "Nettobetrag: 250,00 €", "Umsatzsteuer: 41,50 €",
                                                  "Bruttobetrag: 291,50 €", "Zahlbetrag: 291,50 €",
                                                  "IBAN: DE02120300000000202051"};
        QTest::newRow("sum of lines that does not add up")
            << "falsch.xml" << QStringList{"Summe der Positionen: 210,00 €", "Zahlbetrag: 238,00 €"};
    }
    void text()
    {
        QFETCH(QString, datei);
        QFETCH(QStringList, zeilen);
        const Run r = cli({"rechnung", "--datei", m_dir.filePath(datei)});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QStringList out = r.out.split('\n');
        for (const QString& z : zeilen)
            QVERIFY2(out.contains(z), qPrintable(z + "\n---\n" + r.out));
        // The tax rows and the lines name their figures.
        if (datei == "zwei.xml") {
            QVERIFY2(r.out.contains("19 %: Basis 200,00 €, Steuer 38,00 €"), qPrintable(r.out));
            QVERIFY2(r.out.contains("7 %: Basis 50,00 €, Steuer 3,50 €"), qPrintable(r.out));
            QVERIFY2(r.out.contains("Beratung  2 Std. × 100,00 € = 200,00 €"), qPrintable(r.out));
            QVERIFY(!r.out.contains("Warnung:"));
        } else {
            QVERIFY2(r.out.contains("Warnung: "), qPrintable(r.out));
        }
    }

    void pdf()
    {
        const QString pdf = m_dir.filePath("zwei.pdf");
        const Run r = cli({"rechnung", "--datei", m_dir.filePath("zwei.xml"), "--pdf", pdf, "--daten", m_daten});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains("Die Rechnung wurde als PDF-Datei gespeichert."), qPrintable(r.out));
        const QString text = pdfText(pdf);
        for (const char* expected : {"Rechnung", "Muster GmbH", "Handel Meier", "RE-2026-17", "30.11.2026",
                                     "14.12.2026", "Beratung", "Fachbuch", "200,00 €", "38,00 €", "3,50 €",
                                     "291,50 €", "DE02120300000000202051", "Seite 1"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!text.contains("Achtung"));

        // The warnings of the check stand in the PDF too.
        const QString falsch = m_dir.filePath("falsch.pdf");
        const Run w = cli({"rechnung", "--datei", m_dir.filePath("falsch.xml"), "--pdf", falsch, "--daten", m_daten});
        QVERIFY2(w.code == 0, qPrintable(w.err));
        QVERIFY(pdfText(falsch).contains("Achtung: Die Beträge der Rechnung stimmen nicht überein"));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing --datei") << QStringList{"rechnung"} << 1 << "Die Option --datei fehlt";
        QTest::newRow("unreadable invoice") << QStringList{"rechnung", "--datei", "kaputt.xml"} << 2
                                            << "kaputt.xml";
        QTest::newRow("missing file") << QStringList{"rechnung", "--datei", "fehlt.xml"} << 2 << "fehlt.xml";
        QTest::newRow("database as output")
            << QStringList{"rechnung", "--datei", "zwei.xml", "--pdf", "daten/Konvix.dbs", "--daten", "daten"} << 1
            << "gehört zu den Daten von Zahlbord 3";
        QTest::newRow("folder missing")
            << QStringList{"rechnung", "--datei", "zwei.xml", "--pdf", "fehlt/r.pdf", "--daten", "daten"} << 1
            << "konnte nicht geschrieben werden. Die Datei oder der Ordner ist nicht vorhanden.";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Run r = cliIn(m_dir.path(), args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY(!QFile::exists(m_dir.filePath("daten/Konvix.dbs")));
    }
};

ZB_CORE_TEST_MAIN(TestCliEInvoice)
#include "tst_cli_einvoice.moc"
