// zahlbord-cli ustva, euer and datev as a separate process on a data
// directory given with --daten: the printed figures, the files written, and
// each refusal with its German message and exit code.

#include "CliRun.h"
#include "TestMain.h"

#include "core/store/Cp1252.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/tax/Zuordnung.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zb;

namespace {

// Reads a whole file for the checks; a missing or unreadable file gives an empty array, so a later
// contains or startsWith check fails instead of the test aborting.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One counter shared by every buchung call in this process, so keys and numbers stay distinct
// across the fixture and the older-file test, even though that test writes into a different
// database.
int g_n = 0;

// Inserts one booking into whichever database Store() has open, always with text 'Posten' and
// receipt 'B1'; art is the Buchungsart, 1 for the incomes and 2 for the expenses used here. Amount
// and rate are passed as the texts that are stored.
void buchung(const char* buchId, const char* datum, int art, const char* kategorie, const char* betrag, const char* satz)
{
    ++g_n;
    // The key is BU plus the counter padded to eight digits, and the number is 2025 plus four
    // digits: the third call gives BU00000003 and 20250003, which the ustva report prints as
    // "2025-0003".
    Store().Exec("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, Kategorie, Beleg, "
                 "Betrag, Steuer, Buchungsart) VALUES (:I, :B, :N, :D, 'Posten', :K, 'B1', :Betrag, :S, :A)",
                 {{"I", QStringLiteral("BU%1").arg(g_n, 8, 10, QLatin1Char('0'))},
                  {"B", QString::fromLatin1(buchId)},
                  {"N", QStringLiteral("2025%1").arg(g_n, 4, 10, QLatin1Char('0'))},
                  {"D", QString::fromLatin1(datum)},
                  {"K", QString::fromUtf8(kategorie)},
                  {"Betrag", QString::fromLatin1(betrag)},
                  {"S", QString::fromLatin1(satz)},
                  {"A", art}});
}

} // namespace

// Runs the command-line tool as a child process against one data directory built in initTestCase;
// no test here adds bookings to it, and the refusals must leave it as it is.
class TestCliTax : public QObject {
    Q_OBJECT

    QTemporaryDir m_daten;
    // Written reports go here, apart from the data directory, so an output file never sits beside
    // the database.
    QTemporaryDir m_out;

    // Appended to each command line so the child reads m_daten rather than its default data
    // directory.
    QStringList daten() const { return {"--daten", m_daten.path()}; }

private slots:
    // Builds the data once for every test and closes the store at the end, so the child process is
    // the only one with the file open while it runs.
    void initTestCase()
    {
        // Konvix.dbs is the file name the tool looks for in the --daten directory;
        // pdfRefusesOwnFiles relies on this same path.
        Store().Open(m_daten.filePath("Konvix.dbs"));
        QVERIFY(CreateTables());
        UpgradeColumns();
        // Three books with distinct roles: Laden carries the figures and the adviser numbers,
        // Kiosk is the small business, and Offen has an unassigned category and no tax settings.
        for (const auto& [id, name] : {std::pair{"RB00000001", "Laden"}, std::pair{"RB00000002", "Kiosk"},
                                       std::pair{"RB00000003", "Offen"}})
            Store().Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES (:I, :N, '2020')",
                         {{"I", QString::fromLatin1(id)}, {"N", QString::fromLatin1(name)}});
        // Only this firm has a Steuernummer, and only Laden is linked to it, so the ustva XML can
        // take the number from Laden alone.
        Store().Exec("INSERT INTO tab_firmen (Firma_ID, Typ, Name, Strasse, Plz, Ort, Steuernummer) VALUES "
                     "('FA00000001', 1, 'Laden am Markt', 'Markt 1', '91054', 'Erlangen', '9198012345678')");
        Store().Exec("UPDATE tab_buecher SET Unternehmen_ID='FA00000001' WHERE Buch_ID='RB00000001'");
        // Q1: 81 = 1000 (tax 190.00), 86 = 100 (tax 7.00), 66 = 9.50; 83 = 187.50.
        buchung("RB00000001", "2025-01-10", 1, "Erlöse 19 %", "1190.00", "19");
        buchung("RB00000001", "2025-02-15", 1, "Erlöse 7 %", "107.00", "7");
        // 59.50 at 19 % is 50.00 net plus 9.50 tax; that 9.50 is what Kz 66 reports as input tax.
        buchung("RB00000001", "2025-03-15", 2, "Bürobedarf", "59.50", "19");
        // A private withdrawal at rate 0: euer lists it on the line for amounts outside the form,
        // and its 100.00 does not reach Kz 199.
        buchung("RB00000001", "2025-03-16", 2, "Privatentnahme", "100.00", "0");
        // Berater 4711 and Mandant 12 reappear in the DATEV header as ";4711;12;".
        TSteuerEinstellungen e;
        e.berater = "4711";
        e.mandant = "12";
        SpeichereSteuerEinstellungen(Store(), "RB00000001", e);
        // Kiosk is marked as a small business, which makes every ustva call for it fail, with or
        // without --pdf.
        TSteuerEinstellungen ku;
        ku.kleinunternehmer = true;
        SpeichereSteuerEinstellungen(Store(), "RB00000002", ku);
        buchung("RB00000002", "2025-01-10", 1, "Erlöse 19 %", "500.00", "0");
        // 'Werkstattverkauf' has no tax treatment assigned, so euer for Offen is refused and names
        // this category under Einnahmen.
        buchung("RB00000003", "2025-01-10", 1, "Werkstattverkauf", "50.00", "19");
        Store().Close();
    }

    void ustva()
    {
        const QString xml = m_out.filePath("ustva.xml");
        // Zeitraum 41 is the first quarter, as the report's title line shows. --buchungen adds the
        // per-booking lines, such as the Bürobedarf line under Kz 66, and --xml also writes the
        // form to a file.
        const Run r = cli(QStringList{"ustva", "--buch", "Laden", "--jahr", "2025", "--zeitraum", "41", "--buchungen",
                                      "--xml", xml} + daten());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Each expected line only has to appear somewhere in stdout; on failure the line itself is
        // printed as the message.
        for (const char* expected : {"Umsatzsteuer-Voranmeldung 1. Quartal 2025 (Zeitraum 41), Zahlbord \"Laden\"",
                                     "Kz 81  Steuerpflichtige Umsätze zum Steuersatz von 19 %: 1.000 € (Steuer 190,00 €) [1 Buchungen]",
                                     "Kz 86  Steuerpflichtige Umsätze zum Steuersatz von 7 %: 100 € (Steuer 7,00 €)",
                                     "Kz 66  Vorsteuerbeträge aus Rechnungen von anderen Unternehmern: 9,50 €",
                                     "       2025-0003 vom 15.03.2025 (Posten), Bürobedarf: 59,50 €",
                                     "Kz 83  Verbleibende Umsatzsteuer-Vorauszahlung bzw. verbleibender Überschuss: 187,50 €"})
            QVERIFY2(r.out.contains(QString::fromUtf8(expected)), expected);
        const QByteArray file = readAll(xml);
        // The tax number comes from the firm linked to Laden in initTestCase.
        QVERIFY(file.contains("<Steuernummer>9198012345678</Steuernummer>"));
        QVERIFY(file.contains("<Kz81>1000</Kz81>"));
        QVERIFY(file.contains("<Zeitraum>41</Zeitraum>"));
        // The text report prints Kz 83, but the XML must not contain a Kz83 element.
        QVERIFY(!file.contains("Kz83"));
    }

    void euer()
    {
        const QString csv = m_out.filePath("euer.csv");
        const Run r = cli(QStringList{"euer", "--buch", "Laden", "--jahr", "2025", "--csv", csv} + daten());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // 112 = 1000.00 + 100.00; 140 = 190.00 + 7.00; 183 = 50.00; 185 = 9.50;
        // 159 = 1297.00, 199 = 59.50, 219 = 1237.50; the private withdrawal is outside.
        for (const char* expected : {"Kz 112  Umsatzsteuerpflichtige Betriebseinnahmen: 1.100,00 €",
                                     "Kz 140  Vereinnahmte Umsatzsteuer sowie Umsatzsteuer auf unentgeltliche Wertabgaben: 197,00 €",
                                     "Kz 185  Gezahlte Vorsteuerbeträge: 9,50 €", "Kz 159  Summe Betriebseinnahmen: 1.297,00 €",
                                     "Kz 199  Summe Betriebsausgaben: 59,50 €", "Kz 219  Steuerpflichtiger Gewinn/Verlust: 1.237,50 €",
                                     "Nicht in der Anlage EÜR (z. B. privat): Einnahmen 0,00 €, Ausgaben 100,00 €"})
            QVERIFY2(r.out.contains(QString::fromUtf8(expected)), expected);
        // The CSV form uses CRLF line ends, semicolons and a decimal comma without thousands
        // separators, so 1.237,50 in the text report is 1237,50 here.
        QVERIFY(readAll(csv).contains("\r\n219;Steuerpflichtiger Gewinn/Verlust;1237,50\r\n"));
    }

    void datev()
    {
        // --von and --bis take dd.MM.yyyy dates, and --datei names a folder; the file name is
        // built from the book name and the range written as yyyyMMdd.
        const Run r = cli(QStringList{"datev", "--buch", "Laden", "--von", "01.01.2025", "--bis", "31.03.2025",
                                      "--datei", m_out.path()} + daten());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString name = m_out.filePath("EXTF_Buchungsstapel_Laden_20250101_20250331.csv");
        // All four Laden bookings of the first quarter are exported, including the private
        // withdrawal.
        QVERIFY2(r.out.contains("(4 Buchungen)"), qPrintable(r.out));
        const QByteArray file = readAll(name);
        QVERIFY(file.startsWith("\"EXTF\";700;21;\"Buchungsstapel\";13;"));
        // The header carries the adviser and client numbers from the saved settings and the range
        // as 20250101 to 20250331.
        QVERIFY(file.contains(";4711;12;20250101;4;20250101;20250331;\"Laden\";"));
        // The first income booking appears with its gross 1190,00, not the 1000 net, and with
        // receipt "B1".
        QVERIFY(file.contains("\r\n1190,00;\"H\";;;;;8400;1200;;1001;\"B1\";"));
    }

    void refusals_data()
    {
        // Each row gives the arguments without --daten, the expected exit code and a text that
        // stderr must contain.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad period") << QStringList{"ustva", "--buch", "Laden", "--jahr", "2025", "--zeitraum", "13"} << 1
                                    << "Der Zeitraum \"13\" ist ungültig";
        QTest::newRow("period missing") << QStringList{"ustva", "--buch", "Laden", "--jahr", "2025"} << 1
                                        << "Die Option --zeitraum fehlt.";
        QTest::newRow("small business") << QStringList{"ustva", "--buch", "Kiosk", "--jahr", "2025", "--zeitraum", "01"}
                                        << 1 << "Als Kleinunternehmer (§ 19 UStG) geben Sie keine Umsatzsteuer-Voranmeldung ab.";
        QTest::newRow("unassigned") << QStringList{"euer", "--buch", "Offen", "--jahr", "2025"} << 1
                                    << "Folgende Kategorien sind keiner Steuerbehandlung zugeordnet:\n  Einnahmen: Werkstattverkauf";
        QTest::newRow("unknown book") << QStringList{"euer", "--buch", "Keller", "--jahr", "2025"} << 1
                                      << "Das Zahlbord \"Keller\" wurde nicht gefunden.";
        QTest::newRow("small business pdf") << QStringList{"ustva", "--buch", "Kiosk", "--jahr", "2025", "--zeitraum",
                                                           "41", "--pdf", "x.pdf"}
                                            << 1 << "Als Kleinunternehmer (§ 19 UStG) geben Sie keine Umsatzsteuer-Voranmeldung ab.";
        QTest::newRow("datev bad end") << QStringList{"datev", "--buch", "Laden", "--von", "01.01.2025", "--bis",
                                                      "2025-03-31", "--datei", "x.csv"}
                                       << 1 << "Das Enddatum ist ungültig!";
        QTest::newRow("datev without adviser number") << QStringList{"datev", "--buch", "Offen", "--von", "01.01.2025", "--bis",
                                                         "31.01.2025", "--datei", "x.csv"}
                                          << 1 << "Für den DATEV-Export fehlen die Berater- und die Mandantennummer";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Run r = cli(args + daten());
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // x.csv and x.pdf are relative names, so these checks look in this process's working
        // directory; a refused command must create neither file.
        QVERIFY(!QFile::exists("x.csv"));
        QVERIFY(!QFile::exists("x.pdf"));
    }

    // The two forms as PDF through the statements' render code: a PDF file
    // of one page, and the command names it.
    void pdf_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("ustva") << QStringList{"ustva", "--buch", "Laden", "--jahr", "2025", "--zeitraum", "41",
                                              "--buchungen"};
        QTest::newRow("euer") << QStringList{"euer", "--buch", "Laden", "--jahr", "2025"};
    }
    void pdf()
    {
        QFETCH(QStringList, args);
        // Each row's PDF is named after its command, so the two rows write different files.
        const QString pdf = m_out.filePath(args.first() + ".pdf");
        const Run r = cli(args + QStringList{"--pdf", pdf} + daten());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Both forms must fit on one page.
        QVERIFY2(r.out.contains("Der Bericht wurde als PDF-Datei gespeichert. (1 Seiten)"), qPrintable(r.out));
        // Only the PDF signature at the start of the file is checked.
        QVERIFY(readAll(pdf).startsWith("%PDF-"));
    }

    // The database and the settings file are never a command's output; the
    // database stays as it was.
    void pdfRefusesOwnFiles_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::newRow("ustva") << "ustva";
        QTest::newRow("euer") << "euer";
    }
    void pdfRefusesOwnFiles()
    {
        QFETCH(QString, befehl);
        const QString db = m_daten.filePath("Konvix.dbs");
        // A byte snapshot of the database before the call, compared once the command has finished.
        const QByteArray vorher = readAll(db);
        // --pdf names the database file itself as the target.
        QStringList args{befehl, "--buch", "Laden", "--jahr", "2025", "--pdf", db};
        // Without --zeitraum, ustva would fail for the missing period instead, and the check on
        // the refusal message would not be reached.
        if (befehl == "ustva")
            args << "--zeitraum" << "41";
        const Run r = cli(args + daten());
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("gehört zu den Daten von Zahlbord 3"), qPrintable(r.err));
        // The refusal must leave the database byte for byte as it was.
        QCOMPARE(readAll(db), vorher);
    }

    // A file of an older version without the tax tables: each of the three
    // commands brings it up to them, with the defaults of the book's words,
    // and every booking stays as it was.
    void olderFileGainsTaxTables_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("ustva") << QStringList{"ustva", "--buch", "Alt", "--jahr", "2025", "--zeitraum", "01"};
        QTest::newRow("euer") << QStringList{"euer", "--buch", "Alt", "--jahr", "2025"};
        QTest::newRow("datev") << QStringList{"datev", "--buch", "Alt", "--von", "01.01.2025", "--bis", "31.01.2025",
                                              "--datei", "alt.csv"};
    }
    void olderFileGainsTaxTables()
    {
        QFETCH(QStringList, args);
        // Its own temporary folder, so the shared fixture in m_daten is never touched.
        QTemporaryDir alt;
        const QString datei = alt.filePath("Konvix.dbs");
        // Store() is reopened on the new file, and the buchung calls below write into it.
        Store().Open(datei);
        QVERIFY(CreateTables());
        UpgradeColumns();
        // Dropping the two tax tables turns the fresh schema into the older layout.
        Store().Exec("DROP TABLE tab_kategoriesteuer");
        Store().Exec("DROP TABLE tab_steuerbuch");
        Store().Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES ('RB00000001', 'Alt', '2020')");
        buchung("RB00000001", "2025-01-10", 1, "Erlöse 19 %", "1190.00", "19");
        buchung("RB00000001", "2025-01-11", 2, "Bürobedarf", "59.50", "19");
        // 'Eigenes Wort' gets no default treatment, so it stays unassigned; that is what stops
        // ustva and euer.
        buchung("RB00000001", "2025-01-12", 2, "Eigenes Wort", "5.00", "19");
        // One text of every booking, ordered by key, taken as a fingerprint before the run and
        // compared after it.
        const QString buchungen = "SELECT group_concat(Buchung_ID || '|' || Datum || '|' || Kategorie || '|' || Betrag "
                                  "|| '|' || Steuer, ';') AS L FROM (SELECT * FROM tab_buchungen ORDER BY Buchung_ID)";
        const QString vorher = Store().Query(buchungen).Field(0, "L");
        Store().Close();

        // The row's relative alt.csv is replaced with a path inside the temporary folder.
        if (args.first() == "datev")
            args.last() = alt.filePath("alt.csv");
        // Only this folder is passed as --daten; the fixture's daten() is not appended.
        const Run r = cli(args + QStringList{"--daten", alt.path()});
        // Each command stops at the open word or, for DATEV, the missing adviser numbers.
        QCOMPARE(r.code, 1);
        // DATEV stops first at the adviser numbers, because the old file has no tax settings, so
        // the category message never appears.
        QVERIFY2(r.err.contains(args.first() == "datev" ? "Berater- und die Mandantennummer" : "Ausgaben: Eigenes Wort"),
                 qPrintable(r.err));

        Store().Open(datei);
        QVERIFY(Store().TableExists("tab_kategoriesteuer"));
        QVERIFY(Store().TableExists("tab_steuerbuch"));
        // The default treatment written for the income category 'Erlöse 19 %' (Art=1) must be
        // Behandlung 1 with SKR03 account 8400, the same account the DATEV export shows for Laden.
        const QueryResult q = Store().Query("SELECT Behandlung, SKR03 FROM tab_kategoriesteuer WHERE "
                                            "Buch_ID='RB00000001' AND Art=1 AND Kategorie=:K",
                                            {{"K", QString::fromUtf8("Erlöse 19 %")}});
        QVERIFY(!q.IsEmpty());
        QCOMPARE(q.Field(0, "Behandlung"), QString("1"));
        QCOMPARE(q.Field(0, "SKR03"), QString("8400"));
        // No row at all is written for a word without a default.
        QCOMPARE(Store().Query("SELECT COUNT(*) N FROM tab_kategoriesteuer WHERE Kategorie='Eigenes Wort'").Field(0, "N"),
                 QString("0"));
        // Creating the tables must not change any booking.
        QCOMPARE(Store().Query(buchungen).Field(0, "L"), vorher);
        Store().Close();
    }
};

ZB_CORE_TEST_MAIN(TestCliTax)
#include "tst_cli_tax.moc"
