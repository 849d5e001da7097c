// CSV export and import of bookings: the file format, the round trip of
// texts, the encodings the reader takes, and the all-or-nothing import.

#include "StoreErrorOf.h"
#include "TestMain.h"

#include "core/bookings/BookingQuery.h"
#include "core/bookings/BookingStore.h"
#include "core/csv/CsvBuchungen.h"
#include "core/csv/CsvFormat.h"
#include "core/store/Cp1252.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"

#include <QStringEncoder>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace zb;

namespace {
// kBuch is the book that is exported and checked; kZiel receives the round-trip import and holds
// the foreign booking in fileInOldLayout.
const QString kBuch = QStringLiteral("RB00000001");
const QString kZiel = QStringLiteral("RB00000002");

// Both books start in 2010, the year most bookings here use.
void insertBuch(const QString& id, const QString& name)
{
    Store().Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID,Unternehmen_ID,Finanzamt_ID,Bezeichnung,Startjahr,"
                                "Beschreibung) VALUES (:Id,'','',:Name,'2010','')"),
                 {{"Id", id}, {"Name", name}});
}

// The defaults give an income of 1.00 at rate 19.00, not cancelled and with no document; the
// amount text is stored exactly as given, so "5.5" stays "5.5" in the table.
void insertBuchung(const QString& id, const QString& buch, const QString& nummer, const QString& datum,
                   const QString& text, int art = 1, const QString& betrag = QStringLiteral("1.00"),
                   const QString& kategorie = QString(), const QString& beleg = QString())
{
    Store().Exec(QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID,Buch_ID,Nummer,Datum,Buchungstext,Kategorie,"
                                "Beleg,Betrag,Steuer,Buchungsart,Storno,Dokument) VALUES (:Id,:Buch,:Nr,:Datum,:Text,"
                                ":Kat,:Beleg,:Betrag,'19.00',:Art,0,'')"),
                 {{"Id", id}, {"Buch", buch}, {"Nr", nummer}, {"Datum", datum}, {"Text", text}, {"Kat", kategorie},
                  {"Beleg", beleg}, {"Art", art}, {"Betrag", betrag}});
}

// Every booking row as one text, in key order: a fingerprint of the table.
QStringList tableDump()
{
    // COALESCE is needed because in SQLite any NULL operand makes the whole || chain NULL, which
    // would hide the row's other values.
    const QueryResult r = Store().Query(QStringLiteral(
        "SELECT Buchung_ID||'|'||Buch_ID||'|'||Nummer||'|'||COALESCE(Datum,'NULL')||'|'||Buchungstext||'|'||"
        "Kategorie||'|'||Beleg||'|'||Betrag||'|'||Buchungsart||'|'||Steuer||'|'||Storno||'|'||Dokument X "
        "FROM tab_buchungen ORDER BY Buchung_ID"));
    QStringList out;
    for (int i = 0; i < r.RecordCount(); ++i)
        out << r.Field(i, QStringLiteral("X"));
    return out;
}

// The same booking list that the export takes, for one book and one year.
std::vector<TBuchungRow> liste(const QString& buch, int jahr)
{
    TBuchungFilter f;
    f.buchId = buch;
    f.jahr = jahr;
    return LadeBuchungsliste(f);
}

// Stops the test run if a character has no Windows-1252 code, so an expected byte string can never
// lose characters unnoticed.
QByteArray cp1252(const QString& text)
{
    QByteArray out;
    if (!EncodeCp1252(text, out))
        qFatal("test text not in Windows-1252");
    return out;
}

// The first line of an exported file: eight quoted column names joined by semicolons.
const QString kHeader = QStringLiteral(
    "\"Buch-Nr\";\"Datum\";\"Buchungstext\";\"Kategorie\";\"Rechnungsbeleg\";\"Einnahme\";\"Ausgabe\";\"Steuer\"");
} // namespace

class TestCsv : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init()
    {
        // Each test function gets its own database file, named after it and deleted first, so a
        // rerun always starts empty.
        const QString path = m_dir.filePath(QStringLiteral("%1.dbs").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        Store().Open(path);
        QVERIFY(CreateTables());
        CreateIndexes();
        insertBuch(kBuch, QStringLiteral("Laden"));
        insertBuch(kZiel, QStringLiteral("Werkstatt"));
    }
    // The store is closed so the next init can open another file.
    void cleanup() { Store().Close(); }

    void exportBytesOfOneIncome()
    {
        insertBuchung("BU00000001", kBuch, "20100001", "2010-03-05", "Ware", 1, "119.00", "Verkauf", "R-17");
        insertBuchung("BU00000002", kBuch, "201010000", "2010-03-06", QStringLiteral("Büro"), 2, "5.5", "", "");
        // Export formats the stored "5.5" as "5,50", writes dates as dd.MM.yyyy, puts an expense
        // in the Ausgabe column with Einnahme empty, and ends each line with CRLF.
        const QByteArray bytes = CsvExportDaten(liste(kBuch, 2010));
        const QByteArray expected = cp1252(kHeader) + "\r\n"
            + "\"20100001\";\"05.03.2010\";\"Ware\";\"Verkauf\";\"R-17\";\"119,00\";\"\";\"19,00\"\r\n"
            + cp1252(QStringLiteral("\"201010000\";\"06.03.2010\";\"Büro\";\"\";\"\";\"\";\"5,50\";\"19,00\"\r\n"));
        QCOMPARE(bytes, expected);
        // The bytes are Windows-1252, and no UTF-8 byte order mark is written.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    }

    void exportNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "/x/Buchungen 2010" << "/x/Buchungen 2010.csv";
        // A .csv extension is kept in any letter case; any other name, even one with .csv earlier
        // in it, gets .csv appended.
        QTest::newRow("csv kept") << "/x/a.csv" << "/x/a.csv";
        QTest::newRow("capitals kept") << "/x/a.CSV" << "/x/a.CSV";
        QTest::newRow("txt gets csv") << "/x/a.txt" << "/x/a.txt.csv";
        QTest::newRow("csv in the middle") << "/x/a.csv.bak" << "/x/a.csv.bak.csv";
    }
    void exportNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(CsvExportDateiname(chosen), written);
    }

    void fields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("quoted") << "\"a\";\"\";\"c\"" << QStringList{"a", "", "c"};
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\";\"x\"" << QStringList{"say \"hi\"", "x"};
        QTest::newRow("semicolon inside") << "\"a;b\";\"c\"" << QStringList{"a;b", "c"};
        // Four quotes make one field holding a single quote: the outer pair delimits it and the
        // inner pair is a doubled quote.
        QTest::newRow("only a quote") << "\"\"\"\";\"\"" << QStringList{"\"", ""};
        QTest::newRow("unquoted") << "1;05.03.2010;Text;;x" << QStringList{"1", "05.03.2010", "Text", "", "x"};
        QTest::newRow("final separator adds nothing") << "\"a\";\"b\";" << QStringList{"a", "b"};
        QTest::newRow("empty quoted last field") << "\"a\";\"\"" << QStringList{"a", ""};
        // A quote that is followed by neither a separator nor the end of the line is taken as part
        // of the text.
        QTest::newRow("stray quote of an old file") << "\"Text \"x\" y\";\"b\"" << QStringList{"Text \"x\" y", "b"};
        QTest::newRow("blank after closing quote") << "\"a\" ;\"b\"" << QStringList{"a", "b"};
    }
    void fields()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(CsvFelder(line), fields);
    }

    void lineEnds()
    {
        // CRLF, LF and a lone CR each end a line, and a final line end adds no empty line.
        QCOMPARE(CsvZeilen("a\r\nb\nc\rd\r\n"), (QStringList{"a", "b", "c", "d"}));
        // An empty line between two line ends is kept, so blank lines still count toward line
        // numbers.
        QCOMPARE(CsvZeilen("a\r\n\r\nb"), (QStringList{"a", "", "b"}));
    }

    // Texts with ";", double quotes, umlauts and the euro sign come back
    // unchanged; kinds, amounts, rates and dates too.
    void roundTrip()
    {
        const QStringList texts = {QStringLiteral("Miete; Büro \"Süd\""), QStringLiteral("\"ganz\" in Anführung"),
                                   QStringLiteral("Äpfel € 5;"), QStringLiteral(";"), QStringLiteral("x")};
        int n = 1;
        for (const QString& t : texts) {
            // For n = 1 this gives key BU00000001, number 20100001, date 2010-04-01, an income
            // (odd n), amount 100.05, the category text plus "K", and receipt B"1 with a quote in
            // it.
            insertBuchung(QStringLiteral("BU%1").arg(n, 8, 10, QLatin1Char('0')), kBuch,
                          QStringLiteral("2010%1").arg(n, 4, 10, QLatin1Char('0')),
                          QStringLiteral("2010-04-%1").arg(n, 2, 10, QLatin1Char('0')), t, n % 2 ? 1 : 2,
                          QStringLiteral("%1.05").arg(n * 100), t + QStringLiteral("K"), QStringLiteral("B\"%1").arg(n));
            ++n;
        }
        const QString file = m_dir.filePath(QStringLiteral("rund.csv"));
        QCOMPARE(CsvExportSchreiben(file, liste(kBuch, 2010)).geschrieben, texts.size());
        // The file is imported into the second book, so source and copy can be compared side by
        // side.
        const TCsvImportErgebnis res = CsvImportDatei(Store(), kZiel, file);
        QCOMPARE(res.importiert, texts.size());

        const auto from = liste(kBuch, 2010);
        const auto to = liste(kZiel, 2010);
        QCOMPARE(to.size(), from.size());
        for (size_t i = 0; i < from.size(); ++i) {
            QCOMPARE(to[i].Buchungstext, from[i].Buchungstext);
            QCOMPARE(to[i].Kategorie, from[i].Kategorie);
            QCOMPARE(to[i].Beleg, from[i].Beleg);
            QCOMPARE(to[i].Betrag, from[i].Betrag);
            QCOMPARE(to[i].Steuer, from[i].Steuer);
            QCOMPARE(to[i].Buchungsart, from[i].Buchungsart);
            QCOMPARE(to[i].Datum, from[i].Datum);
            // The target book has no 2010 bookings, so numbering there starts again at 20100001;
            // the imported rows get new keys.
            QCOMPARE(to[i].Nummer, QStringLiteral("2010%1").arg(i + 1, 4, 10, QLatin1Char('0')));
            QVERIFY(to[i].Buchung_ID != from[i].Buchung_ID);
        }
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // One body in four encodings. The rows with a byte order mark are read by that mark, and
        // the row without one must be read as Windows-1252.
        const QString body = kHeader + QStringLiteral("\r\n\"1\";\"01.02.2011\";\"Müller € ß\";\"Kä\";\"\";\"1,00\";\"\";\"7,00\"\r\n");
        QTest::newRow("windows-1252") << cp1252(body);
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF") + body.toUtf8();
        QStringEncoder le(QStringConverter::Utf16LE);
        QStringEncoder be(QStringConverter::Utf16BE);
        QTest::newRow("utf-16le bom") << QByteArray("\xFF\xFE") + QByteArray(le.encode(body));
        QTest::newRow("utf-16be bom") << QByteArray("\xFE\xFF") + QByteArray(be.encode(body));
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        const TCsvImportErgebnis res = CsvImportDaten(Store(), kBuch, bytes);
        const auto rows = liste(kBuch, 2011);
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].Buchungstext, QStringLiteral("Müller € ß"));
        QCOMPARE(rows[0].Kategorie, QStringLiteral("Kä"));
        // Steuer is held in hundredths, so "7,00" becomes 700.
        QCOMPARE(rows[0].Steuer, qint64(700));
    }

    // Each failing file leaves the table exactly as it was and names the
    // line and the reason below the usual message.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("zeile");
        QTest::addColumn<QString>("grund");
        const QByteArray head = cp1252(kHeader) + "\r\n";
        const QByteArray good = "\"1\";\"01.02.2010\";\"gut\";\"\";\"\";\"1,00\";\"\";\"19,00\"\r\n";
        QTest::newRow("too few fields") << head + good + "\"1\";\"01.02.2010\";\"x\";\"\";\"1,00\"\r\n" << 3
                                        << "Die Zeile hat 5 statt 8 Felder.";
        QTest::newRow("seven fields and a final separator")
            << head + good + "\"1\";\"01.02.2010\";\"x\";\"\";\"\";\"1,00\";\"\";\r\n" << 3
            << "Die Zeile hat 7 statt 8 Felder.";
        QTest::newRow("missing date") << head + good + good + "\"1\";\"\";\"x\";\"\";\"\";\"1,00\";\"\";\"19,00\"\r\n"
                                      << 4 << "Das Datum fehlt.";
        QTest::newRow("impossible date") << head + "\"1\";\"31.02.2010\";\"x\";\"\";\"\";\"1,00\";\"\";\"19,00\"\r\n"
                                         << 2 << "Das Datum \"31.02.2010\" ist ungültig.";
        QTest::newRow("no amount") << head + good + "\"1\";\"01.02.2010\";\"x\";\"\";\"\";\" \";\"\";\"19,00\"\r\n"
                                   << 3 << "Weder Einnahme noch Ausgabe ist angegeben.";
        QTest::newRow("unreadable amount") << head + "\"1\";\"01.02.2010\";\"x\";\"\";\"\";\"\";\"1.234,50\";\"19\"\r\n"
                                           << 2 << "Der Betrag \"1.234,50\" ist ungültig.";
        QTest::newRow("negative amount") << head + "\"1\";\"01.02.2010\";\"x\";\"\";\"\";\"-5,00\";\"\";\"19\"\r\n"
                                         << 2 << "Der Betrag \"-5,00\" ist ungültig.";
        QTest::newRow("missing rate") << head + "\"1\";\"01.02.2010\";\"x\";\"\";\"\";\"5,00\";\"\";\"\"\r\n" << 2
                                      << "Der Steuersatz fehlt.";
        QTest::newRow("failing line in the middle, blank lines counted")
            << head + good + "\r\n   \r\n" + "\"1\";\"01.02.2010\";\"x\";\"\";\"\";\"abc\";\"\";\"19,00\"\r\n" + good
            << 5 << "Der Betrag \"abc\" ist ungültig.";
        QTest::newRow("character outside windows-1252")
            << QByteArray("\xEF\xBB\xBF") + head + good
                   + QStringLiteral("\"1\";\"01.02.2010\";\"Haken ✓\";\"\";\"\";\"1,00\";\"\";\"19,00\"\r\n").toUtf8()
            << 3 << "Der Buchungstext enthält das Zeichen \"✓\", das nicht gespeichert werden kann!";
        // The editor's limits, with the line and the field named.
        const auto line = [](const QByteArray& text, const QByteArray& kat, const QByteArray& beleg,
                             const QByteArray& ein, const QByteArray& steuer) {
            return "\"1\";\"01.02.2010\";\"" + text + "\";\"" + kat + "\";\"" + beleg + "\";\"" + ein + "\";\"\";\""
                   + steuer + "\"\r\n";
        };
        QTest::newRow("empty text") << head + good + line("", "", "", "1,00", "19") << 3
                                    << "Der Buchungstext fehlt!";
        QTest::newRow("text of 300") << head + line(QByteArray(300, 'a'), "", "", "1,00", "19") << 2
                                     << "Der Buchungstext ist zu lang (höchstens 100 Zeichen)!";
        // 5 << 20 is 5 MiB of text; such a long line is still refused with the same length
        // message.
        QTest::newRow("text of 5 MB") << head + good + line(QByteArray(5 << 20, 'a'), "", "", "1,00", "19") << 3
                                      << "Der Buchungstext ist zu lang (höchstens 100 Zeichen)!";
        QTest::newRow("category and receipt too long")
            << head + line("x", QByteArray(101, 'k'), QByteArray(31, 'r'), "1,00", "19") << 2
            << "Die Kategorie ist zu lang (höchstens 100 Zeichen)! "
               "Der Rechnungsbeleg ist zu lang (höchstens 30 Zeichen)!";
        QTest::newRow("16-digit amount") << head + line("x", "", "", "1234567890123456", "19") << 2
                                         << "Der Betrag ist zu groß (höchstens 9999999999,00)!";
        // 9999999999,00 is the largest accepted amount, and one cent more is refused.
        QTest::newRow("amount one cent over the editor's") << head + line("x", "", "", "9999999999,01", "19") << 2
                                                           << "Der Betrag ist zu groß (höchstens 9999999999,00)!";
        QTest::newRow("rate beyond the editor's") << head + line("x", "", "", "1,00", "100000") << 2
                                                  << "Die MwSt ist zu hoch (höchstens 99999,00 %)!";
        QTest::newRow("broken utf-8") << QByteArray("\xEF\xBB\xBF") + head + "\"1\";\"01.02.2010\";\"\xC3\x28\"\r\n"
                                      << 0 << "Die Datei enthält Zeichen, die zu ihrer Kodierung nicht passen.";
    }
    void failures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, zeile);
        QFETCH(QString, grund);
        // One booking that already exists, so the dump can show that nothing was added and nothing
        // was removed.
        insertBuchung("BU00000001", kBuch, "20100001", "2010-01-01", "alt");
        const QStringList before = tableDump();

        const std::optional<EStoreError> e = StoreErrorOf([&] { CsvImportDaten(Store(), kBuch, bytes); });
        QVERIFY(e);
        QCOMPARE(e->Fault(), TStoreFault::Invalid);
        // Validation errors carry no detail, unlike the file errors, whose detail starts with
        // "Systemmeldung: ".
        QVERIFY(e->Detail().isEmpty());
        const QStringList lines = e->Text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("Beim Importieren sind Fehler aufgetreten!"));
        if (zeile > 0)
            QCOMPARE(lines[1], QStringLiteral("Zeile %1: %2").arg(zeile).arg(grund));
        else
            QCOMPARE(lines[1], grund);
        QCOMPARE(tableDump(), before);
        // No transaction may be left open after a failed import.
        QVERIFY(!Store().InTransaction());

        // A corrected file then imports once, without duplicates.
        const QByteArray fixed = cp1252(kHeader) + "\r\n\"1\";\"01.02.2010\";\"neu\";\"\";\"\";\"1,00\";\"\";\"19,00\"\r\n";
        QCOMPARE(CsvImportDaten(Store(), kBuch, fixed).importiert, 1);
        QCOMPARE(tableDump().size(), before.size() + 1);
    }

    // The largest figures the editor takes come through; the result counts
    // the bookings per year.
    void importCountsPerYear()
    {
        // Each line sits at an editor limit: the largest amount and rate, a text of 100 characters
        // and a receipt of 30.
        const QByteArray bytes = cp1252(kHeader) + "\r\n"
                                 "\"1\";\"01.02.2010\";\"a\";\"\";\"\";\"9999999999,00\";\"\";\"99999\"\r\n"
                                 "\"2\";\"03.04.2011\";\"b\";\"\";\"\";\"\";\"1,00\";\"7\"\r\n"
                                 "\"3\";\"05.06.2011\";\"" + QByteArray(100, 'c') + "\";\"\";\"" + QByteArray(30, 'r')
                                 + "\";\"\";\"2,00\";\"19\"\r\n";
        const TCsvImportErgebnis res = CsvImportDaten(Store(), kBuch, bytes);
        QCOMPARE(res.importiert, 3);
        // jahre maps each year to the number of bookings imported in it.
        QCOMPARE(res.jahre, (QMap<int, int>{{2010, 1}, {2011, 2}}));
        QCOMPARE(res.Jahr(), 2011);
        // kMaxBetrag is the stored form of the 9999999999,00 read from the file.
        QCOMPARE(liste(kBuch, 2010).at(0).Betrag, kMaxBetrag);
        QCOMPARE(liste(kBuch, 2011).at(1).Beleg, QString(30, QLatin1Char('r')));
    }

    // Only regular files up to the limit are read; nothing else is opened
    // for long or read whole.
    void readLimits_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // /dev/zero would never end; it must be refused by its type before any reading.
        QTest::newRow("device") << "/dev/zero"
                                << "Die Datei \"/dev/zero\" konnte nicht gelesen werden. Dies ist keine gewöhnliche Datei.";
        QTest::newRow("pipe") << "fifo" << "\" konnte nicht gelesen werden. Dies ist keine gewöhnliche Datei.";
        QTest::newRow("folder") << "folder" << "\" konnte nicht gelesen werden. Dies ist ein Ordner, keine Datei.";
        // The limit is kMaxCsvDatei, and this file is one byte larger.
        QTest::newRow("one byte over 64 MB") << "large" << "\" konnte nicht gelesen werden. Die Datei ist zu groß. "
                                                           "Ein Import liest höchstens 64 MB.";
        QTest::newRow("missing") << "missing" << "\" konnte nicht gelesen werden. Die Datei oder der Ordner ist nicht "
                                                 "vorhanden.";
        QTest::newRow("ordinary file") << "small" << "";
    }
    void readLimits()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // A system path is only read; the test's own files live in its folder.
        const bool own = !kind.startsWith('/');
        const QString path = own ? m_dir.filePath(QStringLiteral("lesen-") + kind) : kind;
        if (own) {
            QFile::remove(path);
            // Both removals are needed because an earlier run may have left a file or a folder
            // under this name.
            QDir(path).removeRecursively();
        }
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        if (kind == "large" || kind == "small") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == "small")
                f.write(cp1252(kHeader));
            else
                QVERIFY(f.resize(kMaxCsvDatei + 1)); // sparse: nothing is written
        }
        QByteArray bytes;
        const std::optional<EStoreError> e = StoreErrorOf([&] { bytes = CsvDateiLesen(path); });
        // An error is expected exactly when the row has a message.
        QCOMPARE(!e, message.isEmpty());
        if (!e) {
            QCOMPARE(bytes, cp1252(kHeader));
        } else {
            QCOMPARE(e->Fault(), TStoreFault::FileError);
            QVERIFY2(e->Text().endsWith(message), qPrintable(e->Text()));
            QVERIFY(e->Text().contains(path));
            QVERIFY(e->Detail().startsWith(QStringLiteral("Systemmeldung: ")));
        }
        // The import reports the same reason below its first line and
        // stores nothing.
        const std::optional<EStoreError> i = StoreErrorOf([&] { CsvImportDatei(Store(), kBuch, path); });
        QCOMPARE(!i, !e);
        if (i) {
            // The import wraps the same text under its first line and keeps the read error's fault
            // and detail.
            QCOMPARE(i->Text(), QStringLiteral("Beim Importieren sind Fehler aufgetreten!\n") + e->Text());
            QCOMPARE(i->Fault(), TStoreFault::FileError);
            QCOMPARE(i->Detail(), e->Detail());
        }
        // Nothing is stored in any case, not even for the small file, which holds only a header.
        QVERIFY(tableDump().isEmpty());
        if (own) {
            QFile::remove(path);
            QDir(path).removeRecursively();
        }
    }

    // A file as the export has always written it (no quote or ";" inside a
    // field): the first line is skipped even when it is a booking, blank
    // lines are skipped, LF line ends are read, and the bookings get keys
    // and numbers after the highest existing ones of their book and year.
    void fileInOldLayout()
    {
        // The highest number of kBuch in 2010 is 20100041, so new numbers continue at 20100042;
        // keys follow the highest key over all books, BU00000008 of the other book, so they
        // continue at BU00000009.
        insertBuchung("BU00000007", kBuch, "20100041", "2010-01-09", "vorher");
        insertBuchung("BU00000008", kZiel, "20100090", "2010-01-09", "anderes Buch");
        const QByteArray file = cp1252(
            "\"20100001\";\"05.03.2010\";\"als Kopf übersprungen\";\"\";\"\";\"1,00\";\"\";\"19,00\"\n"
            "\"20100001\";\"05.03.2010\";\"Ware\";\"Verkauf\";\"R-17\";\"119,00\";\"\";\"19,00\"\n"
            "\n"
            "  \n"
            "\"20100002\";\"6.3.2010\";\"Porto\";\"Post\";\"\";\"\";\"0,85\";\"0,00\"\n"
            "\"20110001\";\"02.01.2011\";\"Neujahr\";\"\";\"\";\"\";\"12,5\";\"7\"\n");
        // Three bookings: the first line is skipped as a header and both blank lines are skipped.
        const TCsvImportErgebnis res = CsvImportDaten(Store(), kBuch, file);
        QCOMPARE(res.importiert, 3);
        const QueryResult r = Store().Query(QStringLiteral(
            "SELECT * FROM tab_buchungen WHERE Buch_ID=:B AND Buchung_ID>'BU00000008' ORDER BY Buchung_ID"),
            {{"B", kBuch}});
        QCOMPARE(r.RecordCount(), 3);
        // "6.3.2010" is read without leading zeros, "12,5" is stored as "12.50", an amount in the
        // Ausgabe column gives Buchungsart 2, and the 2011 booking starts at 20110001 because
        // kBuch has none in that year.
        const QStringList expected[] = {
            {"BU00000009", "20100042", "2010-03-05", "Ware", "Verkauf", "R-17", "119.00", "1", "19.00"},
            {"BU00000010", "20100043", "2010-03-06", "Porto", "Post", "", "0.85", "2", "0.00"},
            {"BU00000011", "20110001", "2011-01-02", "Neujahr", "", "", "12.50", "2", "7.00"},
        };
        const QStringList cols = {"Buchung_ID", "Nummer", "Datum", "Buchungstext", "Kategorie",
                                  "Beleg", "Betrag", "Buchungsart", "Steuer"};
        for (int i = 0; i < 3; ++i) {
            for (int c = 0; c < cols.size(); ++c)
                QCOMPARE(r.Field(i, cols[c]), expected[i][c]);
            QCOMPARE(r.Field(i, "Storno"), QStringLiteral("0"));
            QCOMPARE(r.Field(i, "Dokument"), QString());
        }
    }

    // Counting on in memory gives the numbers the per-booking look-up would
    // give, including the step past the 9999th booking of a year.
    void numbersPastTheFourDigitCounter()
    {
        // The last number of 2010 is 20109998, so the three imports get 20109999, 201010000 and
        // 201010001; the counter outgrows four digits instead of wrapping.
        insertBuchung("BU00000001", kBuch, "20109998", "2010-05-01", "x");
        QByteArray file = cp1252(kHeader) + "\r\n";
        for (int i = 0; i < 3; ++i)
            file += "\"\";\"01.06.2010\";\"n\";\"\";\"\";\"1,00\";\"\";\"19,00\"\r\n";
        QCOMPARE(CsvImportDaten(Store(), kBuch, file).importiert, 3);
        QStringList numbers;
        for (const auto& row : liste(kBuch, 2010))
            numbers << row.Nummer;
        QCOMPARE(numbers, (QStringList{"20109998", "20109999", "201010000", "201010001"}));
        // The number the store gives next agrees with the count kept during the import.
        QCOMPARE(GetNewBuchungsNummer(kBuch, "2010"), QStringLiteral("201010002"));
    }

    // A line the store refuses: the error keeps the store's fault and
    // detail, names the line, and nothing is stored.
    void storeRefusesLine()
    {
        const QByteArray file = cp1252(kHeader) + "\r\n\"1\";\"01.02.2010\";\"x\";\"\";\"\";\"1,00\";\"\";\"19,00\"\r\n";
        // Makes the store fail every statement that contains this text. It is cleared at once,
        // before the checks, so a failing check cannot leave it active for later tests.
        Store().FailStatementsContaining(QStringLiteral("INSERT INTO tab_buchungen"));
        const std::optional<EStoreError> e = StoreErrorOf([&] { CsvImportDaten(Store(), kBuch, file); });
        Store().FailStatementsContaining(QString());
        QVERIFY(e);
        // The store's own fault is passed through instead of being replaced by Invalid.
        QVERIFY(e->Fault() != TStoreFault::Invalid);
        QVERIFY2(e->Text().startsWith(QStringLiteral("Beim Importieren sind Fehler aufgetreten!\nZeile 2: ")),
                 qPrintable(e->Text()));
        QVERIFY(tableDump().isEmpty());
        QVERIFY(!Store().InTransaction());
    }

    // A file that cannot be written: the error names the file and the
    // reason in German; nothing is left at the place.
    void exportWriteFailure()
    {
        insertBuchung("BU00000001", kBuch, "20100001", "2010-03-05", "Ware");
        // The folder fehlt does not exist, so the file cannot be created.
        const QString file = m_dir.filePath(QStringLiteral("fehlt/export.csv"));
        const std::optional<EStoreError> e = StoreErrorOf([&] { CsvExportSchreiben(file, liste(kBuch, 2010)); });
        QVERIFY(e);
        QCOMPARE(e->Fault(), TStoreFault::FileError);
        QCOMPARE(e->Text(), QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden. Die Datei oder der Ordner "
                                           "ist nicht vorhanden.").arg(file));
        QVERIFY(e->Detail().startsWith(QStringLiteral("Systemmeldung: ")));
        QVERIFY(!QFileInfo::exists(file));
    }

    void unknownBookRefused()
    {
        const QByteArray file = cp1252(kHeader) + "\r\n\"1\";\"01.02.2010\";\"x\";\"\";\"\";\"1,00\";\"\";\"19,00\"\r\n";
        const std::optional<EStoreError> e =
            StoreErrorOf([&] { CsvImportDaten(Store(), QStringLiteral("RB00000099"), file); });
        QVERIFY(e);
        QCOMPARE(e->Text(), QStringLiteral("Beim Importieren sind Fehler aufgetreten!\nDas Zahlbord ist nicht vorhanden."));
        QVERIFY(tableDump().isEmpty());
    }
};

ZB_CORE_TEST_MAIN(TestCsv)
#include "tst_csv.moc"
