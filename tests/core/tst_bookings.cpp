// Bookings in the core: list query and search, month and kind views,
// numbering, the yearly limit, input checks and the writes.

#include "StoreErrorOf.h"
#include "TestMain.h"

#include "core/bookings/BookingEditor.h"
#include "core/bookings/BookingQuery.h"
#include "core/bookings/BookingStore.h"
#include "core/NumberText.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"

#include <QTemporaryDir>

using namespace zb;

namespace {
// Two book keys: rows are stored mostly under kBuch, while kOther shows that lists, numbers, sums
// and writes of one book never reach or count the other book's rows.
const QString kBuch = QStringLiteral("RB00000001");
const QString kOther = QStringLiteral("RB00000002");

// Writes one row straight into the table and bypasses every check of the bookings code, so tests
// can store forms the editor refuses, such as the amount "bad", a receipt over its limit or a NULL
// date. Steuer is always '19.00', Storno 0 and Dokument ''; the kind defaults to 1 and the amount
// to "1.00".
void insertBuchung(const QString& id, const QString& buch, const QString& nummer, const QVariant& datum,
                   const QString& text = QString(), const QString& kategorie = QString(),
                   const QString& beleg = QString(), int art = 1, const QString& betrag = QStringLiteral("1.00"))
{
    // The date is bound as a QVariant, so an empty QVariant stores NULL; the later list tests use
    // that to show that rows without a date are left out of every year.
    Store().Exec(QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID,Buch_ID,Nummer,Datum,Buchungstext,Kategorie,"
                                "Beleg,Betrag,Steuer,Buchungsart,Storno,Dokument) VALUES (:Id,:Buch,:Nr,:Datum,:Text,"
                                ":Kat,:Beleg,:Betrag,'19.00',:Art,0,'')"),
                 {{"Id", id}, {"Buch", buch}, {"Nr", nummer}, {"Datum", datum}, {"Text", text}, {"Kat", kategorie},
                  {"Beleg", beleg}, {"Art", art}, {"Betrag", betrag}});
}

// n bookings of the book in the year, numbered year0001 ... in one statement.
void fillYear(const QString& buch, int jahr, int n)
{
    // The recursive CTE yields i = 1..N. Each row gets the ID 'BF' plus eight digits and the
    // number year || four-digit counter, all dated 15 June. For example, jahr 2010 and i = 7 give
    // "BF00000007" and "20100007". One statement keeps a fill of thousands of rows fast.
    Store().Exec(QStringLiteral(
                     "WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM seq WHERE i<:N) "
                     "INSERT INTO tab_buchungen (Buchung_ID,Buch_ID,Nummer,Datum,Buchungstext,Betrag,Steuer,"
                     "Buchungsart,Storno,Dokument) SELECT printf('BF%08d',i),:Buch,:Jahr||printf('%04d',i),"
                     ":Jahr||'-06-15','Serie','1.00','0.00',1,0,'' FROM seq"),
                 {{"N", n}, {"Buch", buch}, {"Jahr", QString::number(jahr)}});
}

// Keeps the list order, so comparing against an expected list checks both which rows come back and
// the order they come in.
QStringList ids(const std::vector<TBuchungRow>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << r.Buchung_ID;
    return out;
}

// Values in hundredths: the default amount 11900 is 119.00 and the default rate 1900 is 19.00 %,
// with kind 1; category and receipt keep their default-constructed values.
TBuchungWerte werte(const QString& text, const QDate& datum, qint64 betrag = 11900, qint64 steuer = 1900)
{
    TBuchungWerte w;
    w.datum = datum;
    w.buchungstext = text;
    w.betrag = betrag;
    w.steuer = steuer;
    w.buchungsart = 1;
    return w;
}
} // namespace

class TestBookings : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Each test function gets its own database file, named after the function. The file is removed
    // first so rows from an earlier run cannot remain. QVERIFY stops the test if the tables cannot
    // be created.
    void init()
    {
        const QString path = m_dir.filePath(QStringLiteral("%1.dbs").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        Store().Open(path);
        QVERIFY(CreateTables());
        CreateIndexes();
    }
    // Closing here lets the next init open its own fresh file.
    void cleanup()
    {
        Store().Close();
    }

    // spalte picks the searched column. The expected IDs are listed in the order the list returns
    // them.
    void search_data()
    {
        QTest::addColumn<int>("spalte");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<QStringList>("expected");
        const int nr = int(TSuchSpalte::Nummer), dat = int(TSuchSpalte::Datum), txt = int(TSuchSpalte::Buchungstext),
                  kat = int(TSuchSpalte::Kategorie), bel = int(TSuchSpalte::Beleg);
        // The display form with its dash matches the stored "20100007". BU11 and BU12 also carry
        // counter 0007 but fall to the year and book filters.
        QTest::newRow("number with dash") << nr << "2010-0007" << QStringList{"BU07"};
        QTest::newRow("counter alone") << nr << "0007" << QStringList{"BU07"};
        // BU10 has the five-digit counter that follows 9999 in a year; searching its display form
        // finds it.
        QTest::newRow("number of the mended counter") << nr << "2010-10000" << QStringList{"BU10"};
        // Searching a month and year hits both the first and the last day of March (BU07 and
        // BU08).
        QTest::newRow("month of the date") << dat << "03.2010" << QStringList{"BU07", "BU08"};
        QTest::newRow("text with double quote") << txt << "\"Bau\"" << QStringList{"BU08"};
        // "über" finds "Überweisung" and "ÜBER", so umlauts fold in both directions; BU11 and BU12
        // also contain "über" but lie outside year or book.
        QTest::newRow("umlaut folds both ways") << txt << "über" << QStringList{"BU01", "BU07"};
        QTest::newRow("capital umlaut search") << txt << "ÜBER" << QStringList{"BU01", "BU07"};
        QTest::newRow("ascii case") << txt << "MIETE" << QStringList{"BU10"};
        QTest::newRow("category") << kat << "büro" << QStringList{"BU08"};
        // "re-" hits "RE-1" and "RE-99" regardless of case; rows with an empty receipt never
        // match.
        QTest::newRow("receipt") << bel << "re-" << QStringList{"BU01", "BU10"};
        // The underscore matches any single character: "RE_1" matches "RE-1", but "RE-99" is one
        // character longer and fails.
        QTest::newRow("underscore wildcard") << bel << "RE_1" << QStringList{"BU01"};
        QTest::newRow("no hit") << txt << "nichts" << QStringList{};
        QTest::newRow("other book never") << txt << "fremd" << QStringList{};
    }
    void search()
    {
        QFETCH(int, spalte);
        QFETCH(QString, suche);
        QFETCH(QStringList, expected);
        // The fixture covers both ends of March, a five-digit counter, a row with the same text in
        // the next year, and a row of the other book that reuses BU07's number.
        insertBuchung("BU01", kBuch, "20100001", "2010-01-05", "Überweisung Kunde", "Erlöse", "RE-1");
        insertBuchung("BU07", kBuch, "20100007", "2010-03-01", "ÜBER Nacht", "Erlöse", "");
        insertBuchung("BU08", kBuch, "20100008", "2010-03-31", "Müller \"Bau\" GmbH", "BÜROBEDARF", "");
        insertBuchung("BU10", kBuch, "201010000", "2010-12-31", "Miete", "", "RE-99");
        insertBuchung("BU11", kBuch, "20110007", "2011-03-01", "über nächstes Jahr", "Erlöse", "RE-1");
        insertBuchung("BU12", kOther, "20100007", "2010-03-02", "fremd über", "büro", "RE-1");
        TBuchungFilter f;
        f.buchId = kBuch;
        f.jahr = 2010;
        f.suche = suche;
        f.spalte = TSuchSpalte(spalte);
        QCOMPARE(ids(LadeBuchungsliste(f)), expected);
        // Any search text makes the filter active, even when nothing is found.
        QVERIFY(FilterAktiv(f));
    }

    void listFields_andOrder()
    {
        // BU02 is inserted first, with the unreadable amount "bad" and kind 2. The list still
        // starts with BU01, so it is ordered by number, not by insertion.
        insertBuchung("BU02", kBuch, "20100002", "2010-05-01", "B", "", "", 2, "bad");
        insertBuchung("BU01", kBuch, "20100001", "2010-01-01", "A", "", "", 1, "119.00");
        // BU03 has a NULL date, and it is missing from the 2010 list checked below.
        insertBuchung("BU03", kBuch, "20100003", QVariant(), "ohne Datum");
        // A file name gives DokumentState true; the NULL set on BU02 reads as false, just like an
        // empty string.
        Store().Exec("UPDATE tab_buchungen SET Dokument='Beleg.pdf' WHERE Buchung_ID='BU01'");
        Store().Exec("UPDATE tab_buchungen SET Dokument=NULL WHERE Buchung_ID='BU02'");
        // Filter fields in order: book, year, month (0 for the whole year), search text, search
        // column, kind (0 for all).
        TBuchungFilter f{kBuch, 2010, 0, QString(), TSuchSpalte::Nummer, 0};
        const auto rows = LadeBuchungsliste(f);
        QCOMPARE(rows[0].DokumentState, true);
        QCOMPARE(rows[1].DokumentState, false);
        QCOMPARE(rows[1].Buch_ID, kBuch);
        QCOMPARE(ids(rows), (QStringList{"BU01", "BU02"}));
        QCOMPARE(rows[0].LaufNr, 1);
        // "119.00" reads as 11900 hundredths. MwSt() derives the tax share from gross and the
        // stored 19.00 rate: 11900 × 19 / 119 = 1900.
        QCOMPARE(rows[0].Betrag, 11900);
        QCOMPARE(rows[0].MwSt(), 1900);
        // An unreadable amount gives BetragOk false, and no tax is derived from it.
        QCOMPARE(rows[1].BetragOk, false);
        QCOMPARE(rows[1].MwSt(), 0);
        QCOMPARE(rows[1].Buchungsart, 2);
        // With no search, no month and no kind, the filter counts as inactive.
        QVERIFY(!FilterAktiv(f));
    }

    // Every stored form of amount, rate and kind reads as the general
    // amount reader and the kind rule say, fast forms and odd ones alike.
    void listValues_storedForms_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<int>("art");
        // Each value is written into both Betrag and Steuer, and both readers must agree on ok and
        // on the hundredths.
        QTest::newRow("plain") << QVariant("119.00") << true << qint64(11900) << 1;
        QTest::newRow("one decimal") << QVariant("1234.5") << true << qint64(123450) << 1;
        QTest::newRow("negative") << QVariant("-5.05") << true << qint64(-505) << 1;
        QTest::newRow("leading zeros") << QVariant("007.50") << true << qint64(750) << 1;
        QTest::newRow("whole number") << QVariant("12") << true << qint64(1200) << 1;
        // Surrounding blanks are trimmed and a comma counts as the decimal point: " 19,5 " reads
        // as 1950.
        QTest::newRow("blanks and comma") << QVariant(" 19,5 ") << true << qint64(1950) << 1;
        // Three decimals are not refused when read back: 1.005 is 100.5 hundredths and reads as
        // 101.
        QTest::newRow("three decimals round") << QVariant("1.005") << true << qint64(101) << 1;
        QTest::newRow("point at the end") << QVariant("5.") << true << qint64(500) << 1;
        QTest::newRow("plus sign") << QVariant("+5.00") << true << qint64(500) << 1;
        // Fifteen integer digits plus two decimals still read. The eighteen-digit value below is
        // refused and reads as 0.
        QTest::newRow("fifteen digits") << QVariant("999999999999999.99") << true << qint64(99999999999999999) << 1;
        QTest::newRow("too large") << QVariant("123456789012345678") << false << qint64(0) << 1;
        QTest::newRow("two points") << QVariant("1.2.3") << false << qint64(0) << 1;
        QTest::newRow("minus alone") << QVariant("-") << false << qint64(0) << 1;
        QTest::newRow("empty") << QVariant("") << false << qint64(0) << 1;
        QTest::newRow("letters") << QVariant("abc") << false << qint64(0) << 1;
        // Anything unreadable, including NULL and the empty string, gives ok false and 0.
        QTest::newRow("NULL") << QVariant() << false << qint64(0) << 1;
        // Numeric storage classes are read too: the integer 7 gives 700 and the real 2.5 gives
        // 250.
        QTest::newRow("integer value") << QVariant(qint64(7)) << true << qint64(700) << 1;
        QTest::newRow("real value") << QVariant(2.5) << true << qint64(250) << 1;
    }
    void listValues_storedForms()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, ok);
        QFETCH(qint64, hundredths);
        insertBuchung("BU01", kBuch, "20100001", "2010-01-05");
        // One parameter is bound to both columns, so the amount reader and the rate reader see the
        // same stored form.
        Store().Exec("UPDATE tab_buchungen SET Betrag=:V, Steuer=:V", {{"V", stored}});
        TBuchungFilter f{kBuch, 2010, 0, QString(), TSuchSpalte::Nummer, 0};
        const auto rows = LadeBuchungsliste(f);
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].BetragOk, ok);
        QCOMPARE(rows[0].Betrag, hundredths);
        QCOMPARE(rows[0].SteuerOk, ok);
        QCOMPARE(rows[0].Steuer, hundredths);
    }

    void listValues_kind_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("art");
        // Numeric text is trimmed, and a number other than 1 or 2 is kept as it is. Letters and
        // NULL both fall back to kind 1.
        QTest::newRow("income") << QVariant("1") << 1;
        QTest::newRow("expense") << QVariant(2) << 2;
        QTest::newRow("blanks") << QVariant(" 2 ") << 2;
        QTest::newRow("other number kept") << QVariant("3") << 3;
        QTest::newRow("letters") << QVariant("x") << 1;
        QTest::newRow("NULL") << QVariant() << 1;
    }
    void listValues_kind()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, art);
        insertBuchung("BU01", kBuch, "20100001", "2010-01-05", "T", "K", "B");
        // Only the kind changes. The category check below shows that an odd kind does not disturb
        // how the rest of the row is read.
        Store().Exec("UPDATE tab_buchungen SET Buchungsart=:V", {{"V", stored}});
        TBuchungFilter f{kBuch, 2010, 0, QString(), TSuchSpalte::Nummer, 0};
        const auto rows = LadeBuchungsliste(f);
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].Buchungsart, art);
        QCOMPARE(rows[0].Kategorie, QStringLiteral("K"));
    }

    // Categories shared between rows must not leak into rows with another
    // or no category.
    void listValues_categoriesPerRow()
    {
        // Three rows share "Büro", BU04 has "Miete" and BU03 is set to NULL below. Each row must
        // show its own value, and the NULL must stay null rather than taking a neighbour's value
        // or turning into an empty string.
        insertBuchung("BU01", kBuch, "20100001", "2010-01-01", "", "Büro");
        insertBuchung("BU02", kBuch, "20100002", "2010-01-02", "", "Büro");
        insertBuchung("BU03", kBuch, "20100003", "2010-01-03", "", "");
        insertBuchung("BU04", kBuch, "20100004", "2010-01-04", "", "Miete");
        insertBuchung("BU05", kBuch, "20100005", "2010-01-05", "", "Büro");
        Store().Exec("UPDATE tab_buchungen SET Kategorie=NULL WHERE Buchung_ID='BU03'");
        TBuchungFilter f{kBuch, 2010, 0, QString(), TSuchSpalte::Nummer, 0};
        QStringList got;
        for (const auto& r : LadeBuchungsliste(f))
            got << (r.Kategorie.isNull() ? QStringLiteral("<null>") : r.Kategorie);
        QCOMPARE(got, (QStringList{"Büro", "Büro", "<null>", "Miete", "Büro"}));
    }

    // Each accented capital of the code page is found by its small letter
    // and the other way round; other letters are not folded into it.
    void search_foldsEveryAccentedLetter_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<bool>("found");
        // The euro sign after the letter: its byte would otherwise run
        // together with an unfolded capital when LIKE reads the bytes.
        const QString capitals = QStringLiteral("ŠŒŽŸÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ");
        // Two rows per capital: a stored capital found by its small letter, and a stored small
        // letter found by its capital. The first search also ends in "Z" against a stored "z",
        // which checks plain ASCII folding beside the accented letter.
        for (const QChar up : capitals) {
            const QChar low = up.toLower();
            QTest::newRow(qPrintable(QString(up) + QStringLiteral(" by ") + low))
                << (QStringLiteral("a") + up + QStringLiteral("€z")) << (QString(low) + QStringLiteral("€Z")) << true;
            QTest::newRow(qPrintable(QString(low) + QStringLiteral(" by ") + up))
                << (QStringLiteral("a") + low + QStringLiteral("€z")) << (QString(up) + QStringLiteral("€")) << true;
        }
        // No expansion: "ß" is not matched by "SS".
        QTest::newRow("sharp s stays") << QStringLiteral("Straße") << QStringLiteral("SS") << false;
        // Folding only changes case and never strips accents: "arger" does not find "Ärger".
        QTest::newRow("plain a is no umlaut") << QStringLiteral("Ärger") << QStringLiteral("arger") << false;
        // The capital Ÿ right before Š must not stop Š from being found by "š".
        QTest::newRow("capital beside a small one") << QStringLiteral("xŸŠy") << QStringLiteral("š") << true;
        // Wildcards and umlaut folding work together: "g_ün" matches "GRÜN".
        QTest::newRow("wildcard and umlaut") << QStringLiteral("GRÜN") << QStringLiteral("g_ün") << true;
        // One accented letter is one character: it matches only itself and
        // its other case, never another accented letter before a plain one.
        QTest::newRow("other umlaut before plain letter") << QStringLiteral("Ärger") << QStringLiteral("ör") << false;
        QTest::newRow("umlaut alone, other umlaut stored") << QStringLiteral("Öl") << QStringLiteral("ä") << false;
        QTest::newRow("umlaut at the end") << QStringLiteral("Strauß und Bö") << QStringLiteral("BÖ") << true;
        QTest::newRow("underscore is one umlaut") << QStringLiteral("MÄRZ") << QStringLiteral("m_rz") << true;
        // "MÄRZ" has four characters, so "m___z", which needs five, does not match.
        QTest::newRow("underscore is not two bytes") << QStringLiteral("MÄRZ") << QStringLiteral("m___z") << false;
        // A percent sign inside the search acts as a wildcard between the two words.
        QTest::newRow("percent inside") << QStringLiteral("Büro Müller") << QStringLiteral("büro%müll") << true;
    }
    void search_foldsEveryAccentedLetter()
    {
        QFETCH(QString, stored);
        QFETCH(QString, suche);
        QFETCH(bool, found);
        // The same string goes into text, category and receipt, and each of the three columns is
        // searched in turn, so folding must hold for all of them alike.
        insertBuchung("BU01", kBuch, "20100001", "2010-01-05", stored, stored, stored);
        for (const TSuchSpalte spalte : {TSuchSpalte::Buchungstext, TSuchSpalte::Kategorie, TSuchSpalte::Beleg}) {
            TBuchungFilter f{kBuch, 2010, 0, suche, spalte, 0};
            QCOMPARE(LadeBuchungsliste(f).size(), size_t(found ? 1 : 0));
        }
    }

    // The sums the list brings along are the summary's sums, odd stored
    // kinds and amounts included; a narrowed list brings none.
    void listSums_sameAsSummary_data()
    {
        QTest::addColumn<int>("monat");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("known");
        QTest::addColumn<qint64>("einnahmen");
        QTest::addColumn<qint64>("ausgaben");
        // Income for the whole year is S01 11900 + S02 1950 + S03 50 + S04 700 + S08 300 = 14900.
        // Expenses are S05 -505 + S06 1000 = 495; S07 "abc" adds nothing. S09 and S10, with
        // unreadable or NULL kinds, count in neither sum. S11 (other year), S12 (other book) and
        // S13 (no date) are left out.
        QTest::newRow("whole year") << 0 << QString() << 0 << true << qint64(11900 + 1950 + 50 + 700 + 300) << qint64(-505 + 1000);
        // In March only S04 is stored, with the integer 7, which gives 700 of income.
        QTest::newRow("one month") << 3 << QString() << 0 << true << qint64(700) << qint64(0);
        QTest::newRow("empty month") << 7 << QString() << 0 << true << qint64(0) << qint64(0);
        // When a search or a kind narrows the list, the sums are dropped rather than computed over
        // the narrowed rows.
        QTest::newRow("search narrows") << 0 << QStringLiteral("a") << 0 << false << qint64(0) << qint64(0);
        QTest::newRow("kind narrows") << 0 << QString() << 1 << false << qint64(0) << qint64(0);
    }
    void listSums_sameAsSummary()
    {
        QFETCH(int, monat);
        QFETCH(QString, suche);
        QFETCH(int, art);
        QFETCH(bool, known);
        QFETCH(qint64, einnahmen);
        QFETCH(qint64, ausgaben);
        const struct {
            const char* id;
            const char* datum;
            QVariant art;
            QVariant betrag;
        } rows[] = {
            {"S01", "2010-01-05", "1", "119.00"},
            {"S02", "2010-01-06", " 1 ", " 19,5 "},
            {"S03", "2010-02-01", 1, ".50"},
            {"S04", "2010-03-01", "1", 7},
            {"S05", "2010-04-01", "2", "-5.05"},
            {"S06", "2010-04-02", "2", "10"},
            {"S07", "2010-04-03", "2", "abc"},
            {"S08", "2010-05-01", "01", "3.00"},     // the column stores the number 1
            {"S09", "2010-05-02", "x", "4.00"},      // listed as income, summed nowhere
            {"S10", "2010-05-03", QVariant(), "5.00"},
            {"S11", "2011-01-01", "1", "6.00"},      // other year
        };
        for (const auto& r : rows) {
            // Every row gets the text "a", so the "search narrows" case still lists all rows and
            // the sums vanish only because a search is set. The shared number does not matter to
            // the sums.
            insertBuchung(r.id, kBuch, "20100001", r.datum, "a");
            // The update stores kinds and amounts as raw variants (blanks, integers, NULL) that
            // insertBuchung's typed parameters cannot produce.
            Store().Exec("UPDATE tab_buchungen SET Buchungsart=:A, Betrag=:B WHERE Buchung_ID=:Id",
                         {{"A", r.art}, {"B", r.betrag}, {"Id", QString::fromLatin1(r.id)}});
        }
        insertBuchung("S12", kOther, "20100001", "2010-01-05", "a", "", "", 1, "8.00");
        insertBuchung("S13", kBuch, "20100001", QVariant(), "a", "", "", 1, "9.00");

        TBuchungFilter f{kBuch, 2010, monat, suche, TSuchSpalte::Buchungstext, art};
        // The sums are seeded with non-zero values so the test can see that the call either
        // overwrites both of them or resets the optional.
        std::optional<TGewinnSummen> summen = TGewinnSummen{1, 1};
        LadeBuchungsliste(f, &summen);
        QCOMPARE(summen.has_value(), known);
        if (!known)
            return;
        QCOMPARE(summen->Einnahmen, einnahmen);
        QCOMPARE(summen->Ausgaben, ausgaben);
        TGewinnSummen reference;
        // LadeGewinnSummen fills the reference and reports success; matching it ties the list's
        // sums to the summary.
        QVERIFY(LadeGewinnSummen(kBuch, 2010, monat, reference));
        QCOMPARE(summen->Einnahmen, reference.Einnahmen);
        QCOMPARE(summen->Ausgaben, reference.Ausgaben);
    }

    void monthAndKind_data()
    {
        QTest::addColumn<int>("jahr");
        QTest::addColumn<int>("monat");
        QTest::addColumn<int>("art");
        QTest::addColumn<QStringList>("expected");
        // In leap year 2012, February holds 1 and 29 February, while 31 January and 1 March fall
        // outside it.
        QTest::newRow("February of a leap year") << 2012 << 2 << 0 << QStringList{"F1", "F29"};
        QTest::newRow("March after a leap February") << 2012 << 3 << 0 << QStringList{"M1"};
        QTest::newRow("December ends the year") << 2012 << 12 << 0 << QStringList{"D31"};
        // The whole year lists the 2012 rows in number order and leaves out N1 from 2011.
        QTest::newRow("whole year") << 2012 << 0 << 0 << QStringList{"J31", "F1", "F29", "M1", "D31"};
        // Kind 2 was given only to F29 and D31.
        QTest::newRow("expenses only") << 2012 << 0 << 2 << QStringList{"F29", "D31"};
        QTest::newRow("income only") << 2012 << 0 << 1 << QStringList{"J31", "F1", "M1"};
        QTest::newRow("empty year") << 2013 << 0 << 0 << QStringList{};
    }
    void monthAndKind()
    {
        QFETCH(int, jahr);
        QFETCH(int, monat);
        QFETCH(int, art);
        QFETCH(QStringList, expected);
        insertBuchung("J31", kBuch, "20120001", "2012-01-31");
        insertBuchung("F1", kBuch, "20120002", "2012-02-01");
        insertBuchung("F29", kBuch, "20120003", "2012-02-29", "", "", "", 2);
        insertBuchung("M1", kBuch, "20120004", "2012-03-01");
        insertBuchung("D31", kBuch, "20120005", "2012-12-31", "", "", "", 2);
        insertBuchung("N1", kBuch, "20110005", "2011-12-31");
        TBuchungFilter f{kBuch, jahr, monat, QString(), TSuchSpalte::Nummer, art};
        QCOMPARE(ids(LadeBuchungsliste(f)), expected);
    }

    void bookWithoutBookings()
    {
        TBuchungFilter f{kOther, 2010, 0, QString(), TSuchSpalte::Nummer, 0};
        // A book without rows gives an empty list, and its first number is the year followed by
        // 0001.
        QVERIFY(LadeBuchungsliste(f).empty());
        QCOMPARE(GetNewBuchungsNummer(kOther, "2010"), QStringLiteral("20100001"));
        // Even with the table dropped, the list comes back empty and the count is 0, without a
        // thrown error ending the test.
        Store().Exec("DROP TABLE tab_buchungen");
        QVERIFY(LadeBuchungsliste(f).empty());
        QCOMPARE(ZaehleBuchungenImJahr(kOther, 2010), 0);
    }

    void numbering()
    {
        QCOMPARE(GetNewBuchungsNummer(kBuch, "2024"), QStringLiteral("20240001"));
        // The next number is the highest counter of this book and year plus one, not a row count:
        // 41 and 7 give 42. The 99 of kOther and the 50 of 2025 are ignored.
        insertBuchung("A", kBuch, "20240041", "2024-02-01");
        insertBuchung("B", kBuch, "20240007", "2024-03-01");
        insertBuchung("C", kOther, "20240099", "2024-03-01");
        insertBuchung("D", kBuch, "20250050", "2025-01-01");
        QCOMPARE(GetNewBuchungsNummer(kBuch, "2024"), QStringLiteral("20240042"));
        // The display form puts a dash after the four-digit year, and the storage form removes it
        // again.
        QCOMPARE(NummerAnzeige("20240042"), QStringLiteral("2024-0042"));
        QCOMPARE(NummerSpeicherform("2024-0042"), QStringLiteral("20240042"));
    }

    // The 10,000th booking of a year keeps its year: 2010-10000, not 2011-0000.
    void yearlyLimit_andNumberingMend()
    {
        // 9999 rows, numbered 20100001 to 20109999, still leave the year open. The next counter
        // grows to five digits instead of carrying into the year.
        fillYear(kBuch, 2010, 9999);
        QCOMPARE(ZaehleBuchungenImJahr(kBuch, 2010), 9999);
        QVERIFY(!BuchungsjahrVoll(kBuch, 2010));
        QCOMPARE(GetNewBuchungsNummer(kBuch, "2010"), QStringLiteral("201010000"));

        // The save returns both the new key and the number it assigned.
        const auto res = NeueBuchungSpeichern(kBuch, 2010, werte("Nummer zehntausend", QDate(2010, 12, 1)));
        QCOMPARE(res.nummer, QStringLiteral("201010000"));
        QCOMPARE(NummerAnzeige(res.nummer), QStringLiteral("2010-10000"));
        QVERIFY(BuchungsjahrVoll(kBuch, 2010));

        // StoreErrorOf runs the lambda and hands back the thrown store error, if there is one.
        const auto refused = StoreErrorOf([&] { NeueBuchungSpeichern(kBuch, 2010, werte("zu viel", QDate(2010, 12, 2))); });
        QVERIFY(refused);
        QCOMPARE(refused->Fault(), TStoreFault::LimitReached);
        QCOMPARE(refused->Text(), JahrVollText());
        // The refused save wrote nothing; the count stays at the 10000 rows already stored.
        QCOMPARE(ZaehleBuchungenImJahr(kBuch, 2010), 10000);
        // The next year starts from its own 0001, the other book is not affected.
        QCOMPARE(GetNewBuchungsNummer(kBuch, "2011"), QStringLiteral("20110001"));
        // The other book counts its 2010 rows separately, so it starts at 20100001.
        QCOMPARE(NeueBuchungSpeichern(kOther, 2010, werte("anderes Buch", QDate(2010, 1, 1))).nummer,
                 QStringLiteral("20100001"));

        // Searching the display form of the five-digit number finds exactly the row saved above.
        TBuchungFilter f{kBuch, 2010, 0, QStringLiteral("2010-10000"), TSuchSpalte::Nummer, 0};
        const auto rows = LadeBuchungsliste(f);
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].Buchung_ID, res.buchungId);
    }

    void input_data()
    {
        QTest::addColumn<QString>("datum");
        QTest::addColumn<int>("jahr");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("betrag");
        QTest::addColumn<QString>("steuer");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<qint64>("cents");
        const QString dat = QStringLiteral("Bitte korrigieren Sie die Datumsangabe!");
        const QString bet = QStringLiteral("Geben Sie bitte einen korrekten Betrag an!");
        const QString mws = QStringLiteral("Bitte korrigieren Sie die Angabe der MwSt!");
        const QString txt = QStringLiteral("Der Buchungstext fehlt!");
        // The date is typed as day and month only; the year comes from the jahr argument. "119,00"
        // becomes 11900.
        QTest::newRow("valid") << "05.03." << 2010 << "Miete" << "119,00" << "19,00" << QStringList{} << qint64(11900);
        // A point also works as the decimal separator ("1234.5" gives 123450), and a whole-number
        // rate is accepted.
        QTest::newRow("point as comma") << "05.03." << 2010 << "Miete" << "1234.5" << "7" << QStringList{} << qint64(123450);
        // Typed input is stricter than the stored-form reader: thousands separators, three
        // decimals and negative amounts are refused here, while stored "1.005" and "-5.05" still
        // read.
        QTest::newRow("thousands and comma") << "05.03." << 2010 << "x" << "1.234,56" << "19" << QStringList{bet} << qint64(0);
        QTest::newRow("three decimals") << "05.03." << 2010 << "x" << "12,345" << "19" << QStringList{bet} << qint64(0);
        QTest::newRow("negative") << "05.03." << 2010 << "x" << "-5" << "19" << QStringList{bet} << qint64(0);
        QTest::newRow("letters") << "05.03." << 2010 << "x" << "abc" << "19" << QStringList{bet} << qint64(0);
        QTest::newRow("empty amount") << "05.03." << 2010 << "x" << "" << "19" << QStringList{bet} << qint64(0);
        QTest::newRow("two commas") << "05.03." << 2010 << "x" << "1,2,3" << "19" << QStringList{bet} << qint64(0);
        QTest::newRow("empty rate") << "05.03." << 2010 << "x" << "1" << "" << QStringList{mws} << qint64(0);
        // The day is checked against the calendar of the given year, so 29 February passes only in
        // 2024.
        QTest::newRow("31 February") << "31.02." << 2024 << "x" << "1" << "0,00" << QStringList{dat} << qint64(0);
        QTest::newRow("29 February, no leap year") << "29.02." << 2023 << "x" << "1" << "0" << QStringList{dat} << qint64(0);
        QTest::newRow("29 February, leap year") << "29.02." << 2024 << "x" << "1" << "0" << QStringList{} << qint64(100);
        // The empty input mask "  .  ." counts as a wrong date.
        QTest::newRow("empty date mask") << "  .  ." << 2024 << "x" << "1" << "0" << QStringList{dat} << qint64(0);
        QTest::newRow("blank text") << "01.01." << 2024 << "  " << "1" << "0" << QStringList{txt} << qint64(0);
        QTest::newRow("200 characters")
            << "01.01." << 2024 << QString(200, QLatin1Char('a')) << "1" << "0"
            << QStringList{QStringLiteral("Der Buchungstext ist zu lang (höchstens 100 Zeichen)!")} << qint64(0);
        // All problems are reported together, in the fixed order date, amount, rate, text.
        QTest::newRow("all wrong, in order") << "" << 2024 << "" << "x" << "y" << QStringList{dat, bet, mws, txt}
                                             << qint64(0);
    }
    void input()
    {
        QFETCH(QString, datum);
        QFETCH(int, jahr);
        QFETCH(QString, text);
        QFETCH(QString, betrag);
        QFETCH(QString, steuer);
        QFETCH(QStringList, problems);
        QFETCH(qint64, cents);
        // Input fields in order: date, text, category, receipt, amount, rate, kind.
        TBuchungEingabe in{datum, text, QString(), QString(), betrag, steuer, 1};
        TBuchungWerte out;
        // The returned list holds the messages; out is checked only when there are none.
        QCOMPARE(PruefeBuchung(in, jahr, out), problems);
        if (problems.isEmpty())
            QCOMPARE(out.betrag, cents);
    }

    // The rules every booking meets wherever it enters (editor, import).
    void valueRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kategorie");
        QTest::addColumn<QString>("beleg");
        QTest::addColumn<qint64>("betrag");
        QTest::addColumn<qint64>("steuer");
        QTest::addColumn<bool>("stored");       // the stored booking holds these texts
        QTest::addColumn<QStringList>("problems");
        const QString a100(100, QLatin1Char('a'));
        const QString a101(101, QLatin1Char('a'));
        const QString b30(30, QLatin1Char('b'));
        const QString b40(40, QLatin1Char('b'));
        const QString textLang = QStringLiteral("Der Buchungstext ist zu lang (höchstens 100 Zeichen)!");
        const QString katLang = QStringLiteral("Die Kategorie ist zu lang (höchstens 100 Zeichen)!");
        const QString belegLang = QStringLiteral("Der Rechnungsbeleg ist zu lang (höchstens 30 Zeichen)!");
        // Exactly 100 characters of text and category, 30 of receipt, and kMaxBetrag and
        // kMaxSteuer all pass.
        QTest::newRow("at the limits") << a100 << a100 << b30 << kMaxBetrag << kMaxSteuer << false << QStringList{};
        QTest::newRow("text one over") << a101 << "" << "" << qint64(100) << qint64(0) << false << QStringList{textLang};
        QTest::newRow("category one over") << "x" << a101 << "" << qint64(100) << qint64(0) << false
                                           << QStringList{katLang};
        QTest::newRow("receipt of 40") << "x" << "" << b40 << qint64(100) << qint64(0) << false
                                       << QStringList{belegLang};
        // When the stored booking already holds the same overlong texts, they pass unchanged: a
        // 40-character receipt and a 300-character text.
        QTest::newRow("receipt of 40 as stored") << "x" << "" << b40 << qint64(100) << qint64(0) << true
                                                 << QStringList{};
        QTest::newRow("text of 300 as stored") << QString(300, QLatin1Char('t')) << "" << "" << qint64(100)
                                               << qint64(0) << true << QStringList{};
        QTest::newRow("empty text") << "" << "" << "" << qint64(100) << qint64(0) << false
                                    << QStringList{QStringLiteral("Der Buchungstext fehlt!")};
        // A character the code page cannot hold is refused, and the message quotes it.
        QTest::newRow("Ł in the text") << "Łukasz" << "" << "" << qint64(100) << qint64(0) << false
                                       << QStringList{QStringLiteral("Der Buchungstext enthält das Zeichen \"Ł\", "
                                                                     "das nicht gespeichert werden kann!")};
        QTest::newRow("emoji in the receipt")
            << "x" << "" << QStringLiteral("R-\U0001F600") << qint64(100) << qint64(0) << false
            << QStringList{QStringLiteral("Der Rechnungsbeleg enthält das Zeichen \"\U0001F600\", das nicht "
                                          "gespeichert werden kann!")};
        QTest::newRow("amount one cent over") << "x" << "" << "" << kMaxBetrag + 1 << qint64(0) << false
                                              << QStringList{QStringLiteral("Der Betrag ist zu groß (höchstens "
                                                                            "9999999999,00)!")};
        // Sixteen digits give the same over-limit message as one cent over kMaxBetrag.
        QTest::newRow("sixteen digits") << "x" << "" << "" << qint64(1234567890123456) << qint64(0) << false
                                        << QStringList{QStringLiteral("Der Betrag ist zu groß (höchstens "
                                                                      "9999999999,00)!")};
        QTest::newRow("rate over") << "x" << "" << "" << qint64(100) << kMaxSteuer + 1 << false
                                   << QStringList{QStringLiteral("Die MwSt ist zu hoch (höchstens 99999,00 %)!")};
    }
    void valueRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, kategorie);
        QFETCH(QString, beleg);
        QFETCH(qint64, betrag);
        QFETCH(qint64, steuer);
        QFETCH(bool, stored);
        QFETCH(QStringList, problems);
        TBuchungWerte w = werte(text, QDate(2024, 1, 1), betrag, steuer);
        w.kategorie = kategorie;
        w.beleg = beleg;
        // Passing w itself as the stored booking makes every text equal to the stored one.
        QCOMPARE(PruefeBuchungsWerte(w, stored ? &w : nullptr), problems);
        // The editor's check applies the same rules to what is typed.
        if (betrag <= kMaxBetrag && steuer <= kMaxSteuer) {
            TBuchungEingabe in{"01.01.", text, kategorie, beleg, FormatCents(betrag), FormatCents(steuer), 1};
            TBuchungWerte out;
            QCOMPARE(PruefeBuchung(in, 2024, out, stored ? &w : nullptr), problems);
        }
    }

    // The change question's answer: whatever keeps "Ja" from storing keeps
    // the input marked as changed, and the booking may not be left.
    void editor_changeAnswer_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("fall");
        QTest::addColumn<bool>("mayLeave");
        QTest::addColumn<int>("outcome");       // -1: nothing tried, 0: stored, else 1 + the fault thrown
        QTest::addColumn<int>("stored");
        const int ja = int(TAenderungsAntwort::Ja);
        const auto fault = [](TStoreFault f) { return 1 + int(f); };
        // "Ja" with valid input stores one row and lets the editor leave.
        QTest::newRow("Ja, valid") << ja << "gut" << true << 0 << 1;
        QTest::newRow("Ja, no text") << ja << "ohne Text" << false << fault(TStoreFault::Invalid) << 0;
        QTest::newRow("Ja, Ł") << ja << "Ł" << false << fault(TStoreFault::Invalid) << 0;
        // Each failing "Ja" case expects its own fault: Invalid for input, Other for a refusing
        // store, LimitReached for a full year.
        QTest::newRow("Ja, store refuses") << ja << "Speicherfehler" << false << fault(TStoreFault::Other) << 0;
        QTest::newRow("Ja, year full") << ja << "Jahr voll" << false << fault(TStoreFault::LimitReached) << 0;
        // "Nein" leaves without storing; "Abbrechen" neither stores nor leaves.
        QTest::newRow("Nein") << int(TAenderungsAntwort::Nein) << "gut" << true << -1 << 0;
        QTest::newRow("Abbrechen") << int(TAenderungsAntwort::Abbrechen) << "gut" << false << -1 << 0;
    }
    void editor_changeAnswer()
    {
        QFETCH(int, answer);
        QFETCH(QString, fall);
        QFETCH(bool, mayLeave);
        QFETCH(int, outcome);
        QFETCH(int, stored);
        int before = 0;
        // The year is filled to the limit so the save fails on the limit; before records those
        // rows for the final row count.
        if (fall == QStringLiteral("Jahr voll")) {
            fillYear(kBuch, 2024, kMaxBuchungenProJahr);
            before = kMaxBuchungenProJahr;
        }
        // The trigger aborts every insert, so a save fails inside the store itself.
        if (fall == QStringLiteral("Speicherfehler"))
            Store().Exec("CREATE TRIGGER kein_insert BEFORE INSERT ON tab_buchungen "
                         "BEGIN SELECT RAISE(ABORT, 'Datentraegerfehler im Test'); END");
        TBuchungEditor editor;
        // A null booking opens the editor for a new entry, so a successful "Ja" adds one row.
        editor.Zeige(kBuch, 2024, nullptr);
        // The input is marked changed, which is the state the change question answers.
        editor.SetGeaendert(true);
        TBuchungEingabe in{"05.03.", "Beratung", "", "", "250", "19,00", 1};
        if (fall == QStringLiteral("ohne Text"))
            in.buchungstext.clear();
        if (fall == QStringLiteral("Ł"))
            in.buchungstext = QStringLiteral("Łukasz Handel");
        TBuchungEditor::TAenderung a;
        const std::optional<EStoreError> e =
            StoreErrorOf([&] { a = editor.AenderungsAntwort(TAenderungsAntwort(answer), in); });
        // A failed save is thrown: the booking may not be left.
        QCOMPARE(e ? false : a.mayLeave, mayLeave);
        QCOMPARE(e.has_value(), outcome > 0);
        QCOMPARE(a.ergebnis.has_value(), outcome == 0);
        if (e) {
            QCOMPARE(1 + int(e->Fault()), outcome);
            if (fall == QStringLiteral("Speicherfehler"))
                QVERIFY2(e->FullText().contains(QStringLiteral("Datentraegerfehler im Test")), qPrintable(e->FullText()));
            if (fall == QStringLiteral("ohne Text"))
                QCOMPARE(e->Text(), QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\n"
                                                   "Der Buchungstext fehlt!\n"));
        }
        // Staying keeps the mark; leaving has stored or dropped the input.
        QCOMPARE(editor.Geaendert(), !mayLeave);
        // Only the "Ja, valid" case adds a row to those already present.
        QCOMPARE(CountRows("tab_buchungen"), before + stored);
    }

    // A stored text beyond its limit (an older import) stays whole when
    // another field is corrected; as a new booking it is refused.
    void editor_keepsStoredOverlongText()
    {
        const QString beleg(40, QLatin1Char('R'));
        // The direct insert stores a 40-character receipt, beyond the 30-character limit.
        insertBuchung("BU00000001", kBuch, "20240001", "2024-03-05", "Import", "", beleg);
        TBuchungFilter f{kBuch, 2024, 0, QString(), TSuchSpalte::Nummer, 0};
        const auto rows = LadeBuchungsliste(f);
        QCOMPARE(rows.size(), size_t(1));
        TBuchungEditor editor;
        // The editor is shown with the stored row, and Speichern with false updates that row in
        // place.
        editor.Zeige(kBuch, 2024, &rows[0]);
        TBuchungEingabe in{"05.03.", "Import", "", beleg, "2,50", "19,00", 1};
        editor.Speichern(in, false);
        const QueryResult r = Store().Query("SELECT Beleg, Betrag FROM tab_buchungen");
        QCOMPARE(r.Field(0, "Beleg"), beleg);
        // The typed "2,50" is stored as the text "2.50".
        QCOMPARE(r.Field(0, "Betrag"), QStringLiteral("2.50"));

        // Saving the same input as a new booking compares it with no stored row, so the overlong
        // receipt is refused.
        const std::optional<EStoreError> neu = StoreErrorOf([&] { editor.Speichern(in, true); });
        QVERIFY(neu);
        QCOMPARE(neu->Fault(), TStoreFault::Invalid);
        // IncompleteInputText builds the editor's message from the problem list and the given
        // separator.
        QCOMPARE(neu->Text(), IncompleteInputText({QStringLiteral("Der Rechnungsbeleg ist zu lang (höchstens 30 Zeichen)!")},
                                                  QStringLiteral("\n")));
        // A changed receipt must fit.
        in.beleg = beleg + QLatin1Char('X');
        const std::optional<EStoreError> changed = StoreErrorOf([&] { editor.Speichern(in, false); });
        QVERIFY(changed);
        QCOMPARE(changed->Fault(), TStoreFault::Invalid);
        // Neither refused save wrote a row.
        QCOMPARE(CountRows("tab_buchungen"), 1);
    }

    // The net figure the editor shows and the save's checks read the two
    // fields alike: a figure exactly when the save takes amount and rate.
    void netFigureAgreesWithSave_data()
    {
        QTest::addColumn<QString>("betrag");
        QTest::addColumn<QString>("steuer");
        QTest::addColumn<QString>("netto");   // empty: no figure, the save refuses
        // 119 at 19 % gives a net of 100,00. A rate of 0 leaves the whole amount as net.
        QTest::newRow("119 at 19") << "119" << "19,00" << "100,00";
        QTest::newRow("rate 0") << "119" << "0" << "119,00";
        QTest::newRow("empty rate") << "119,00" << "" << "";
        // Blanks alone do not count as a rate.
        QTest::newRow("rate of blanks") << "119,00" << " " << "";
        QTest::newRow("empty amount") << "" << "19" << "";
        QTest::newRow("unreadable rate") << "10" << "7,5,1" << "";
    }
    void netFigureAgreesWithSave()
    {
        QFETCH(QString, betrag);
        QFETCH(QString, steuer);
        QFETCH(QString, netto);
        const TBuchungEingabe in{"05.03.", "Beratung", "", "", betrag, steuer, 1};
        // cents starts at -1 so a result that is never set would show.
        qint64 cents = -1;
        const bool shown = NettoDerEingabe(in, cents);
        QCOMPARE(shown, !netto.isEmpty());
        if (shown)
            QCOMPARE(FormatCents(cents).trimmed(), netto);
        TBuchungWerte out;
        const QStringList probleme = PruefeBuchung(in, 2024, out);
        QCOMPARE(probleme.isEmpty(), shown);
        // An amount with no net figure fails only on the rate; the rate message is the only
        // problem.
        if (!shown && !betrag.isEmpty())
            QCOMPARE(probleme, QStringList{QStringLiteral("Bitte korrigieren Sie die Angabe der MwSt!")});
    }

    void taxArithmetic_data()
    {
        QTest::addColumn<qint64>("gross");
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<qint64>("tax");
        QTest::newRow("119 at 19") << qint64(11900) << qint64(1900) << qint64(1900);
        // Rates are in hundredths of a percent: 1000 × 700 / 10700 = 65.42, which becomes 65.
        QTest::newRow("10 at 7") << qint64(1000) << qint64(700) << qint64(65);
        QTest::newRow("zero rate") << qint64(1234) << qint64(0) << qint64(0);
        // 999999999999 × 1900 / 11900 = 159663865546.06; exact integer arithmetic keeps every
        // digit.
        QTest::newRow("large amount exact") << qint64(999999999999) << qint64(1900) << qint64(159663865546);
    }
    void taxArithmetic()
    {
        QFETCH(qint64, gross);
        QFETCH(qint64, rate);
        QFETCH(qint64, tax);
        QCOMPARE(SteuerAnteil(TCents{gross}, TRate{rate}).Steuer, tax);
        // The net is whatever remains, so net plus tax always gives back the gross.
        QCOMPARE(SteuerAnteil(TCents{gross}, TRate{rate}).Netto + tax, gross);
    }

    void insertUpdateDelete()
    {
        TBuchungWerte w = werte("Müller \"Bau\" GmbH", QDate(2010, 3, 5), 123450, 700);
        w.kategorie = QStringLiteral("Büro");
        w.beleg = QStringLiteral("R-1");
        const auto ins = NeueBuchungSpeichern(kBuch, 2010, w);
        // The first key and number in an empty table are BU00000001 and 20100001.
        QCOMPARE(ins.buchungId, QStringLiteral("BU00000001"));
        QCOMPARE(ins.nummer, QStringLiteral("20100001"));
        QueryResult r = Store().Query("SELECT * FROM tab_buchungen");
        // Amounts are stored as text with a point and two decimals: 123450 becomes "1234.50" and a
        // rate of 700 becomes "7.00". The date is stored as year-month-day.
        QCOMPARE(r.Field(0, "Betrag"), QStringLiteral("1234.50"));
        QCOMPARE(r.Field(0, "Steuer"), QStringLiteral("7.00"));
        QCOMPARE(r.Field(0, "Datum"), QStringLiteral("2010-03-05"));
        QCOMPARE(r.Field(0, "Buchungstext"), w.buchungstext);
        QCOMPARE(r.Field(0, "Dokument"), QString());
        QCOMPARE(r.Field(0, "Storno"), QStringLiteral("0"));

        w.buchungsart = 2;
        w.betrag = 500;
        // A change keeps the booking's number and rewrites amount and kind.
        const auto upd = BuchungAendern(kBuch, ins.buchungId, w);
        QCOMPARE(upd.nummer, ins.nummer);
        r = Store().Query("SELECT * FROM tab_buchungen");
        QCOMPARE(r.Field(0, "Betrag"), QStringLiteral("5.00"));
        QCOMPARE(r.Field(0, "Buchungsart"), QStringLiteral("2"));
        QCOMPARE(r.Field(0, "Nummer"), QStringLiteral("20100001"));

        // Another book's key never reaches this booking.
        const auto gone = StoreErrorOf([&] { BuchungAendern(kOther, ins.buchungId, w); });
        QVERIFY(gone);
        QCOMPARE(gone->Text(), QStringLiteral("Die Buchung ist nicht mehr vorhanden und konnte nicht gespeichert werden!"));
        const auto notDeleted = StoreErrorOf([&] { BuchungLoeschen(kOther, ins.buchungId); });
        QVERIFY(notDeleted);
        QCOMPARE(notDeleted->Text(), QStringLiteral("Die Buchung konnte nicht gelöscht werden!"));
        // A key of blanks counts as empty and is refused before anything is deleted.
        QCOMPARE(StoreErrorOf([&] { BuchungLoeschen(kBuch, QStringLiteral(" ")); })->Fault(), TStoreFault::EmptyKey);
        QCOMPARE(CountRows("tab_buchungen"), 1);

        // A text the code page cannot hold is refused and nothing is stored.
        const auto bad = StoreErrorOf([&] { NeueBuchungSpeichern(kBuch, 2010, werte(QStringLiteral("Łódź"), QDate(2010, 1, 1))); });
        QVERIFY(bad);
        QCOMPARE(bad->Fault(), TStoreFault::Unencodable);
        QVERIFY(bad->FullText().contains(QStringLiteral("Ł")));
        QCOMPARE(CountRows("tab_buchungen"), 1);

        // Deleting with the right book removes the row.
        BuchungLoeschen(kBuch, ins.buchungId);
        QCOMPARE(CountRows("tab_buchungen"), 0);
        // Deleting the highest number frees it again.
        QCOMPARE(GetNewBuchungsNummer(kBuch, "2010"), QStringLiteral("20100001"));
    }
};

ZB_CORE_TEST_MAIN(TestBookings)
#include "tst_bookings.moc"
