// The tax figures of a book: the category assignment and its upgrade, the
// VAT return with its upload file and due dates, the Anlage EÜR against
// the income-surplus statement, the DATEV batch field by field and the
// small-business limits. Every figure expected here is worked out by hand
// in the comments next to the bookings.

#include "TestMain.h"

#include "core/appointments/Termine.h"
#include "core/lists/Listen.h"
#include "core/masterdata/Firmen.h"
#include "core/reports/ReportSteuer.h"
#include "core/store/Cp1252.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"
#include "core/summary/Gewinnermittlung.h"
#include "core/tax/AnlageEuer.h"
#include "core/tax/BookingTax.h"
#include "core/tax/DatevExport.h"
#include "core/tax/Kleinunternehmer.h"
#include "core/tax/UStVA.h"
#include "core/tax/Zuordnung.h"

#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <QXmlStreamReader>

using namespace zb;

namespace {

// Book IDs stored as Buch_ID. Each test starts from an empty database through frisch() and creates
// only the books it uses, through buch().
const QString kLaden = QStringLiteral("RB00000001");
const QString kKiosk = QStringLiteral("RB00000002");
const QString kWerkstatt = QStringLiteral("RB00000003");

// Counter behind booking IDs and numbers. frisch() resets it to 0, so the numbers a test sees
// depend only on the order of its own buchung() calls.
int g_next = 0;

// The German text of the refusal the call throws (TStoreFault::Invalid);
// empty when the call goes through. Another kind of error is named so the
// comparison fails with it.
template <typename F>
QString ablehnung(F&& f)
{
    // Only EStoreError is caught here; any other exception leaves the lambda and reaches the test
    // framework as an unexpected exception.
    try {
        f();
    } catch (const EStoreError& e) {
        // A fault of another kind returns its full text with a prefix, so it can never equal an
        // expected refusal text, and the failed comparison shows what actually happened.
        if (e.Fault() != TStoreFault::Invalid)
            return QStringLiteral("andere Fehlerart: ") + e.FullText();
        return e.Text();
    }
    // The empty result is what data rows expect for valid input, so a single QCOMPARE covers both
    // the accepted and the refused case.
    return QString();
}

using TKzListe = QList<QPair<int, qint64>>;

// Only the book row is needed for the tax functions to find the book. The start year is fixed and
// plays no part in any figure below.
void buch(const QString& id, const QString& name)
{
    Store().Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES (:I, :N, '2020')",
                 {{"I", id}, {"N", name}});
}

// One booking as the program stores it.
void buchung(const QString& buchId, const char* datum, int art, const QString& kategorie, const char* betrag,
             const char* satz, const QString& text = QStringLiteral("Posten"), const QString& beleg = QString())
{
    // Pre-increment, so the first booking after frisch() is number 1, not 0.
    ++g_next;
    // Buchung_ID is "BU" plus the counter padded to 8 digits. Nummer is the date's first four
    // characters plus the counter padded to 4, so the fifth booking dated 2025-01-19 gets
    // 20250005, the value the DATEV test expects as its voucher. Amount and rate go in as text,
    // which lets a test store "abc" as an amount. Storno is always 0.
    Store().Exec("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, Kategorie, Beleg, "
                 "Betrag, Steuer, Buchungsart, Storno) VALUES (:I, :B, :N, :D, :T, :K, :Beleg, :Betrag, :S, :A, 0)",
                 {{"I", QStringLiteral("BU%1").arg(g_next, 8, 10, QLatin1Char('0'))},
                  {"B", buchId},
                  {"N", QStringLiteral("%1%2").arg(QString::fromLatin1(datum).left(4)).arg(g_next, 4, 10, QLatin1Char('0'))},
                  {"D", QString::fromLatin1(datum)},
                  {"T", text},
                  {"K", kategorie},
                  {"Beleg", beleg},
                  {"Betrag", QString::fromLatin1(betrag)},
                  {"S", QString::fromLatin1(satz)},
                  {"A", art}});
}

int zaehle(const QString& sql)
{
    // Reads column N of the first row, so every query passed in must alias its count as N.
    return Store().Query(sql).Field(0, "N").toInt();
}

TKategorieZuordnung eigene(int art, const char* wort, TUStBehandlung b, const char* kz, const char* skr03)
{
    // The word is read as UTF-8 so umlauts match the stored category names. Kennzahl and account
    // are plain digits, and the last member is left empty.
    return {art, QString::fromUtf8(wort), b, QString::fromLatin1(kz), QString::fromLatin1(skr03), QString()};
}

// The shop's first half of 2025 (rates in percent, amounts gross):
//  income  10.01. Erlöse 19 %      1190.00 19   tax 190.00 net 1000.00   -> 81
//          03.02. Erlöse 19 %       101.00 19   tax  16.13 net   84.87   -> 81
//          15.02. Erlöse 7 %        107.00  7   tax   7.00 net  100.00   -> 86
//          01.03. Betriebseinnahmen 211.00 5,5  tax  11.00 net  200.00   -> 35/36
//          05.03. Lieferung EU      500.50  0                            -> 41
//          06.03. Steuerfreie Umsätze 300.00 0                           -> 48
//          07.03. Ausfuhr           250.00  0                            -> 43
//          10.03. VAT refunded       80.00  0                            -> none (EÜR 141)
//          12.03. Privateinlage    1000.00  0                            -> none (outside EÜR)
//          02.04. Erlöse 19 %       238.00 19   tax  38.00 net  200.00   -> 81 (2nd quarter)
//  expense 15.01. Bürobedarf         59.50 19   tax   9.50 net   50.00   -> 66
//          10.02. VAT paid          400.00  0                            -> none (EÜR 186)
//          20.02. Wareneinkauf      214.00  7   tax  14.00 net  200.00   -> 66
//          03.03. Abziehbare Vorsteuer 12.34 0                           -> 66
//          20.03. Versicherungen    120.00  0                            -> none (EÜR 223)
//          25.03. Privatentnahme    500.00  0                            -> none (outside EÜR)
//          10.04. Wareneinkauf     1070.00  7   tax  70.00 net 1000.00   -> 66 (2nd quarter)
void ladenFixture()
{
    // Every figure in the table above assumes this exact set of bookings in an otherwise empty
    // book. Adding a booking here changes the expected values in ustva_data and anlageEuer.
    buch(kLaden, QStringLiteral("Laden"));
    buchung(kLaden, "2025-01-10", 1, "Erlöse 19 %", "1190.00", "19");
    buchung(kLaden, "2025-02-03", 1, "Erlöse 19 %", "101.00", "19");
    buchung(kLaden, "2025-02-15", 1, "Erlöse 7 %", "107.00", "7");
    // The rate is stored with a decimal point, although the table writes 5,5.
    buchung(kLaden, "2025-03-01", 1, "Betriebseinnahmen", "211.00", "5.5");
    buchung(kLaden, "2025-03-05", 1, "Lieferung EU", "500.50", "0");
    buchung(kLaden, "2025-03-06", 1, "Steuerfreie Umsätze", "300.00", "0");
    buchung(kLaden, "2025-03-07", 1, "Ausfuhr", "250.00", "0");
    buchung(kLaden, "2025-03-10", 1, "Vom Finanzamt erstattete/zu erstattende Umsatzsteuer", "80.00", "0");
    buchung(kLaden, "2025-03-12", 1, "Privateinlage", "1000.00", "0");
    buchung(kLaden, "2025-04-02", 1, "Erlöse 19 %", "238.00", "19");
    buchung(kLaden, "2025-01-15", 2, "Bürobedarf", "59.50", "19");
    buchung(kLaden, "2025-02-10", 2, "An das Finanzamt gezahlte Umsatzsteuer", "400.00", "0");
    buchung(kLaden, "2025-02-20", 2, "Wareneinkauf", "214.00", "7");
    buchung(kLaden, "2025-03-03", 2, "Abziehbare Vorsteuer", "12.34", "0");
    buchung(kLaden, "2025-03-20", 2, "Versicherungen/Beiträge", "120.00", "0");
    buchung(kLaden, "2025-03-25", 2, "Privatentnahme", "500.00", "0");
    buchung(kLaden, "2025-04-10", 2, "Wareneinkauf", "1070.00", "7");
    SpeichereZuordnung(Store(), kLaden, eigene(1, "Lieferung EU", TUStBehandlung::SteuerfreiIgL, "103", "8125"));
    SpeichereZuordnung(Store(), kLaden, eigene(1, "Ausfuhr", TUStBehandlung::SteuerfreiMitVSt, "103", "8120"));
}

// Splits one line of a ';'-separated file with quoted fields.
QStringList felder(const QString& line)
{
    // Splits one line the way the DATEV rows are written. A ';' inside quotes stays part of the
    // field, so the booking text "Rechnung \"Müller\"; 5 € Rabatt" comes back as a single field.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // A doubled quote inside a quoted field is one literal quote. The lookahead skips the
            // second quote so it does not end the field.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cur += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last field is appended after the loop, so a line ending in ';' yields a trailing empty
    // field and an empty line yields one empty field.
    out << cur;
    return out;
}

} // namespace

// Each test function that needs the database calls frisch() itself. init and cleanup only reset
// globals and close the store around every function.
class TestTax : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // The store is closed before m_dir is replaced, because the old QTemporaryDir removes its
    // directory, database file included, when it is destroyed.
    void frisch(bool upgrade = true)
    {
        Store().Close();
        m_dir = std::make_unique<QTemporaryDir>();
        // Resetting the counter here makes booking numbers repeatable across test functions and
        // data rows.
        g_next = 0;
        Store().Open(m_dir->filePath("Konvix.dbs"));
        QVERIFY(CreateTables());
        // Passing false leaves a database without the tax tables, which the upgrade tests use as
        // the "old file" before calling UpgradeColumns themselves.
        if (upgrade)
            UpgradeColumns();
    }

private slots:
    // Runs before every test function and every data row, so no settings carry over from the
    // previous one.
    void init() { ResetProgramGlobals(); }
    // Releases the database file before the next frisch() replaces the temporary directory.
    void cleanup() { Store().Close(); }

    // Amounts are in cents and rates in hundredths of a percent, so 1900 means 19 %. Worked case:
    // 10100 × 1900 / 11900 = 1612.6, which the row expects as 1613.
    void bookingTax_data()
    {
        QTest::addColumn<qint64>("gross");
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<qint64>("tax");
        QTest::newRow("19 % exact") << qint64(11900) << qint64(1900) << qint64(1900);
        QTest::newRow("19 % rounds up") << qint64(10100) << qint64(1900) << qint64(1613);      // 16.126
        QTest::newRow("refund rounds away from zero") << qint64(-10100) << qint64(1900) << qint64(-1613);
        // 3 × 1900 / 11900 = 0.479 cents, which rounds to 0, so the whole gross is net.
        QTest::newRow("rounds down") << qint64(3) << qint64(1900) << qint64(0);               // 0.479
        QTest::newRow("half up") << qint64(1) << qint64(10000) << qint64(1);                  // 0.5
        // 100 % of a gross of -3 is -1.5 cents. The expected -2 shows that halves round away from
        // zero for refunds as well.
        QTest::newRow("half of a refund") << qint64(-3) << qint64(10000) << qint64(-2);       // -1.5
        // 21100 × 550 / 10550 = 1100 exactly, so the fractional rate needs no rounding.
        QTest::newRow("5,5 %") << qint64(21100) << qint64(550) << qint64(1100);
        QTest::newRow("no rate") << qint64(5000) << qint64(0) << qint64(0);
    }
    void bookingTax()
    {
        QFETCH(qint64, gross);
        QFETCH(qint64, rate);
        QFETCH(qint64, tax);
        const tax::TSteuerTeile t = tax::BookingTax(gross, rate);
        QCOMPARE(t.steuer, tax);
        // Net plus tax must give back the gross to the cent in every row, so whatever the tax
        // rounding takes, the net absorbs.
        QCOMPARE(t.netto + t.steuer, gross);
    }

    // An old file gains both tables; each existing book gets the defaults
    // of its words, no booking is lost, a word without default stays open,
    // and a second upgrade keeps the user's own choice.
    void upgrade_addsTableWithDefaults()
    {
        // Starts from a file without the tax tables, so the assertion before UpgradeColumns can
        // see them missing.
        frisch(false);
        buch(kLaden, QStringLiteral("Laden"));
        // Creating the lists gives words that appear only in the lists, such as Wareneinkauf,
        // which is checked below as inListe but not inBuchungen.
        QVERIFY(ListenAnlegen(kLaden));
        buchung(kLaden, "2025-01-05", 2, "Raumkosten", "595.00", "19");
        buchung(kLaden, "2025-01-06", 2, "Eigenes Wort", "10.00", "19");
        buchung(kLaden, "2025-01-07", 1, "Erlöse 19 %", "119.00", "19");
        QVERIFY(!Store().TableExists("tab_kategoriesteuer"));

        UpgradeColumns();
        QVERIFY(Store().TableExists("tab_kategoriesteuer"));
        QVERIFY(Store().TableExists("tab_steuerbuch"));
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen"), 3);
        // A word with a default gets one row carrying both account frames' numbers.
        const QueryResult raum = Store().Query(
            "SELECT Behandlung, EuerKz, SKR03, SKR04 FROM tab_kategoriesteuer WHERE Buch_ID='RB00000001' "
            "AND Art=2 AND Kategorie='Raumkosten'");
        QCOMPARE(raum.RecordCount(), 1);
        QCOMPARE(raum.Field(0, "Behandlung"), QString("1"));
        QCOMPARE(raum.Field(0, "EuerKz"), QString("150"));
        QCOMPARE(raum.Field(0, "SKR03"), QString("4210"));
        QCOMPARE(raum.Field(0, "SKR04"), QString("6310"));
        // Every list word with a default was stored, from the lists and the bookings alike.
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_kategoriesteuer WHERE Kategorie='Abziehbare Vorsteuer' AND Art=2"), 1);
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_kategoriesteuer WHERE Kategorie='Erlöse 19 %' AND Art=1"), 1);
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_kategoriesteuer WHERE Kategorie='Eigenes Wort'"), 0);

        // Only the word with no default and no assignment is reported, prefixed with its side.
        // Raumkosten and Erlöse 19 % are booked too but received defaults.
        QCOMPARE(OffeneKategorien(Store(), kLaden, QDate(2025, 1, 1), QDate(2025, 12, 31)),
                 QStringList{"Ausgaben: Eigenes Wort"});
        // The three flags report separately whether a word is assigned, booked and in the lists.
        // Eigenes Wort is booked but neither listed nor assigned.
        const QList<TKategorieStand> stand = KategorienDesBuchs(Store(), kLaden);
        const auto eigen = std::find_if(stand.begin(), stand.end(),
                                        [](const TKategorieStand& s) { return s.zuordnung.kategorie == "Eigenes Wort"; });
        QVERIFY(eigen != stand.end());
        QVERIFY(!eigen->zugeordnet);
        QVERIFY(eigen->inBuchungen);
        QVERIFY(!eigen->inListe);
        const auto waren = std::find_if(stand.begin(), stand.end(),
                                        [](const TKategorieStand& s) { return s.zuordnung.kategorie == "Wareneinkauf"; });
        QVERIFY(waren != stand.end() && waren->zugeordnet && waren->inListe && !waren->inBuchungen);
        // The list is ordered income first, so its first entry has art 1.
        QCOMPARE(stand.first().zuordnung.art, 1);   // income first

        // This choice differs from the default in treatment and account. The second UpgradeColumns
        // must not overwrite it with the default.
        TKategorieZuordnung mine = eigene(2, "Raumkosten", TUStBehandlung::SteuerfreiOhneVSt, "150", "4200");
        SpeichereZuordnung(Store(), kLaden, mine);
        UpgradeColumns();
        QCOMPARE(*LadeZuordnungen(Store(), kLaden).Finde(2, "Raumkosten"), mine);
        // Clearing an assignment leaves the word open although it has a default.
        SpeichereZuordnung(Store(), kLaden, eigene(2, "Raumkosten", TUStBehandlung::Offen, "", ""));
        QVERIFY(!LadeZuordnungen(Store(), kLaden).Finde(2, "Raumkosten"));
    }

    // A file so old that its bookings have no category column still gains
    // the tables; the start does not fail.
    void upgrade_veryOldBookings()
    {
        frisch(false);
        buch(kLaden, "Laden");
        // Replaces the bookings table with one that has only five columns, lacking Kategorie,
        // Buchungsart and Steuer, so the upgrade has no category column to read defaults from.
        Store().Exec("DROP TABLE tab_buchungen");
        Store().Exec("CREATE TABLE tab_buchungen (Buchung_ID VARCHAR(10) PRIMARY KEY, Buch_ID VARCHAR(10), "
                     "Nummer VARCHAR(8), Datum DATE, Betrag VARCHAR(10))");
        // A positional VALUES list, matching the five columns of the table just created.
        Store().Exec("INSERT INTO tab_buchungen VALUES ('BU00000001', 'RB00000001', '20240001', '2024-03-01', '1.00')");
        UpgradeColumns();
        QVERIFY(Store().TableExists("tab_kategoriesteuer"));
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen"), 1);
    }

    void settings_data()
    {
        QTest::addColumn<QString>("berater");
        QTest::addColumn<QString>("mandant");
        QTest::addColumn<QString>("konto");
        QTest::addColumn<QString>("fehler");
        // Client 99999 is accepted, so the upper bound is inclusive. The rows below probe just
        // outside each range.
        QTest::newRow("valid") << "1001" << "99999" << "1210" << "";
        QTest::newRow("adviser too small") << "1000" << "1" << "" << "Die Beraternummer muss zwischen 1001 und 9999999 liegen.";
        QTest::newRow("adviser too long") << "12345678" << "1" << "" << "Die Beraternummer muss zwischen 1001 und 9999999 liegen.";
        QTest::newRow("client letters") << "1001" << "12a" << "" << "Die Mandantennummer muss zwischen 1 und 99999 liegen.";
        QTest::newRow("client zero") << "1001" << "0" << "" << "Die Mandantennummer muss zwischen 1 und 99999 liegen.";
        // Adviser and client are left empty, and the expected text is only the account's. An
        // account of 3 digits is the case refused here.
        QTest::newRow("account short") << "" << "" << "120" << "Das Geldkonto muss aus 4 bis 8 Ziffern bestehen.";
    }
    void settings()
    {
        QFETCH(QString, berater);
        QFETCH(QString, mandant);
        QFETCH(QString, konto);
        QFETCH(QString, fehler);
        frisch();
        buch(kLaden, "Laden");
        TSteuerEinstellungen e;
        e.zeitraum = TUStZeitraumArt::Monat;
        e.dauerfrist = true;
        e.kontenrahmen = TKontenrahmen::SKR04;
        e.berater = berater;
        e.mandant = mandant;
        e.geldkonto = konto;
        // Settings are saved as a whole or not at all. On refusal nothing is written, and the load
        // below returns default-constructed settings.
        QCOMPARE(ablehnung([&] { SpeichereSteuerEinstellungen(Store(), kLaden, e); }), fehler);
        const TSteuerEinstellungen back = LadeSteuerEinstellungen(Store(), kLaden);
        if (fehler.isEmpty())
            QCOMPARE(back, e);
        else
            QCOMPARE(back, TSteuerEinstellungen());   // nothing stored
        // Without a stored money account the default 1200 is returned, and a stored account
        // replaces it, as the 1210 of the valid row shows.
        QCOMPARE(TSteuerEinstellungen().Geldkonto(), QString("1200"));
        QCOMPARE(back.Geldkonto(), fehler.isEmpty() ? QString("1210") : QString("1200"));
    }

    void assignmentChecked_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("kz");
        QTest::addColumn<QString>("konto");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("valid") << 2 << "183" << "4930" << "";
        // Art 3 is neither income (1) nor expenses (2) and is refused.
        QTest::newRow("kind") << 3 << "183" << "4930" << "Eine Kategorie gehört zu den Einnahmen oder zu den Ausgaben.";
        QTest::newRow("line letters") << 2 << "18a" << "4930" << "Die Kennzahl der Anlage EÜR besteht aus 1 bis 3 Ziffern.";
        // 493 has 3 digits and 1234567890 has 10, just outside the accepted 4 to 9.
        QTest::newRow("account short") << 2 << "183" << "493" << "Ein DATEV-Konto besteht aus 4 bis 9 Ziffern.";
        QTest::newRow("account long") << 2 << "183" << "1234567890" << "Ein DATEV-Konto besteht aus 4 bis 9 Ziffern.";
    }
    void assignmentChecked()
    {
        QFETCH(int, art);
        QFETCH(QString, kz);
        QFETCH(QString, konto);
        QFETCH(QString, fehler);
        frisch();
        buch(kLaden, "Laden");
        const TKategorieZuordnung z{art, "Papier", TUStBehandlung::Steuerpflichtig, kz, konto, ""};
        QCOMPARE(ablehnung([&] { SpeichereZuordnung(Store(), kLaden, z); }), fehler);
        const TKategorieZuordnung* back = LadeZuordnungen(Store(), kLaden).Finde(art, "Papier");
        // A refused assignment leaves no row behind, so Finde finds one exactly when no error was
        // expected.
        QCOMPARE(back != nullptr, fehler.isEmpty());
    }

    // Several rows are stored together or not at all; the refused row is named.
    void assignmentsAllOrNone()
    {
        frisch();
        buch(kLaden, "Laden");
        const TKategorieZuordnung gut{2, "Papier", TUStBehandlung::Steuerpflichtig, "183", "4930", ""};
        const TKategorieZuordnung schlecht{2, "Tinte", TUStBehandlung::Steuerpflichtig, "18x", "", ""};
        // The valid row comes first in the list, yet the check below shows it was not stored
        // either. The error text names the side and the word of the refused row.
        QCOMPARE(ablehnung([&] { SpeichereZuordnungen(Store(), kLaden, {gut, schlecht}); }),
                 QString("Ausgaben: Tinte: Die Kennzahl der Anlage EÜR besteht aus 1 bis 3 Ziffern."));
        QVERIFY(!LadeZuordnungen(Store(), kLaden).Finde(2, "Papier"));
        SpeichereZuordnungen(Store(), kLaden, {gut});
        QCOMPARE(*LadeZuordnungen(Store(), kLaden).Finde(2, "Papier"), gut);
    }

    void basisCents_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<qint64>("euro");
        // Cents are cut to whole euros, not rounded: 108487 becomes 1084 although 1084.87 is
        // nearer to 1085.
        QTest::newRow("cut") << qint64(108487) << qint64(1084);
        // Negative bases are cut toward zero as well, giving -1084 rather than -1085.
        QTest::newRow("cut negative toward zero") << qint64(-108487) << qint64(-1084);
        QTest::newRow("whole") << qint64(20000) << qint64(200);
    }
    void basisCents()
    {
        QFETCH(qint64, cents);
        QFETCH(qint64, euro);
        QCOMPARE(BasisInEuro(cents), euro);
    }

    // The figures of the first quarter, of January and of April (a refund).
    void ustva_data()
    {
        // Code 1 to 12 is a month and 41 to 44 a quarter. Values of base Kennzahlen such as 81,
        // 86, 35, 41, 43 and 48 are whole euros, while tax Kennzahlen 36 and 66 are in cents.
        QTest::addColumn<int>("code");
        QTest::addColumn<TKzListe>("kz");
        QTest::addColumn<qint64>("kz83");
        // Q1: 81 = 1000.00 + 84.87 -> 1084 (cents dropped), tax 1084 x 19 % = 205.96;
        // 86 = 100, tax 7.00; 35 = 200, 36 = 11.00; 66 = 9.50 + 14.00 + 12.34 = 35.84;
        // 83 = 205.96 + 7.00 + 11.00 - 35.84 = 188.12.
        QTest::newRow("quarter 41") << 41
                                    << TKzListe{{81, 1084}, {86, 100}, {35, 200}, {36, 1100},
                                                                 {41, 500}, {43, 250}, {48, 300}, {66, 3584}}
                                    << qint64(18812);
        // January: 81 = 1000, tax 190.00; 66 = 9.50; 83 = 180.50.
        QTest::newRow("month 01") << 1 << TKzListe{{81, 1000}, {66, 950}} << qint64(18050);
        // April: 81 = 200, tax 38.00; 66 = 70.00; 83 = -32.00, a refund.
        QTest::newRow("month 04 refund") << 4 << TKzListe{{81, 200}, {66, 7000}} << qint64(-3200);
        // No booking falls in July to September, so no Kennzahl appears and Kz 83 is 0. The April
        // bookings count only in April and the second quarter.
        QTest::newRow("quarter 43 empty") << 43 << TKzListe{} << qint64(0);
    }
    // A corrected return says so on the printed form, as in the upload file.
    void ustvaFormBerichtigt()
    {
        frisch();
        ladenFixture();
        // The titles are compared with and without the sixth argument, so only the correction
        // suffix may differ between the two forms.
        const TSteuerFormular normal = BaueUStVAFormular(Store(), kLaden, 2025, 41, false);
        QVERIFY2(!normal.titel.contains(QStringLiteral("Kz 10")), qPrintable(normal.titel));
        const TSteuerFormular berichtigt = BaueUStVAFormular(Store(), kLaden, 2025, 41, false, true);
        QCOMPARE(berichtigt.titel, normal.titel + QStringLiteral(", berichtigte Anmeldung (Kz 10)"));
    }

    void ustva()
    {
        QFETCH(int, code);
        QFETCH(TKzListe, kz);
        QFETCH(qint64, kz83);
        frisch();
        ladenFixture();
        // Neither open words nor problems may be reported, or the compared figures would be
        // silently incomplete.
        const TUStVA u = BerechneUStVA(Store(), kLaden, 2025, code);
        QVERIFY(u.offeneKategorien.isEmpty());
        QVERIFY(u.probleme.isEmpty());
        TKzListe got;
        // The entries come out in Kennzahl order, which is why the expected list is sorted before
        // the comparison.
        for (const auto& [n, p] : u.posten)
            got.append({n, p.wert});
        std::sort(kz.begin(), kz.end());
        QCOMPARE(got, kz);
        QCOMPARE(u.kz83, kz83);
    }

    // The bookings behind a Kennzahl, and what keeps bookings out.
    void ustva_bookingsAndRefusals()
    {
        frisch();
        ladenFixture();
        TUStVA u = BerechneUStVA(Store(), kLaden, 2025, 41);
        QStringList behind66;
        // Indices into u.buchungen. The three expense bookings behind 66 come back in date order,
        // which in this fixture is also the order they were inserted.
        for (int i : u.posten.at(66).buchungen)
            behind66 << u.buchungen[size_t(i)].kategorie;
        QCOMPARE(behind66, (QStringList{"Bürobedarf", "Wareneinkauf", "Abziehbare Vorsteuer"}));
        // exakt keeps the cents (1000.00 + 84.87) that the Kennzahl value 1084 drops. The tax is
        // taken from the cut base, 1084 × 19 % = 205.96, not from the bookings' own 190.00 +
        // 16.13.
        QCOMPARE(u.posten.at(81).exakt, qint64(108487));
        QCOMPARE(u.steuer81, qint64(20596));

        // Both bookings fall in March, inside the first quarter. One uses an unassigned word, the
        // other an amount that is not a number.
        buchung(kLaden, "2025-03-28", 1, "Neues Wort", "50.00", "19");
        buchung(kLaden, "2025-03-29", 2, "Bürobedarf", "abc", "19");
        u = BerechneUStVA(Store(), kLaden, 2025, 41);
        QCOMPARE(u.offeneKategorien, QStringList{"Einnahmen: Neues Wort"});
        QCOMPARE(u.probleme.size(), 1);
        QVERIFY(u.probleme[0].contains("keine Zahl"));
        // 81 stays 1084: the 50.00 of the unassigned word is reported through offeneKategorien
        // instead of being added.
        QCOMPARE(u.Kz(81), qint64(1084));   // neither counted

        const QString zeitraum = UStVAZeitraumFehlerText();
        // Code 45 is past the last quarter, 0 is before the first month, and year 10000 has five
        // digits. All three get the same refusal text.
        QCOMPARE(ablehnung([&] { BerechneUStVA(Store(), kLaden, 2025, 45); }), zeitraum);
        QCOMPARE(ablehnung([&] { BerechneUStVA(Store(), kLaden, 2025, 0); }), zeitraum);
        QCOMPARE(ablehnung([&] { BerechneUStVA(Store(), kLaden, 10000, 41); }), zeitraum);

        // A small business files no return.
        TSteuerEinstellungen ku;
        // Only the small-business flag is set. This alone makes the return refused for the book.
        ku.kleinunternehmer = true;
        SpeichereSteuerEinstellungen(Store(), kLaden, ku);
        QCOMPARE(ablehnung([&] { BerechneUStVA(Store(), kLaden, 2025, 41); }),
                 QString("Als Kleinunternehmer (§ 19 UStG) geben Sie keine Umsatzsteuer-Voranmeldung ab."));
    }

    // The upload file: element names and order, values, zero Kennzahlen
    // and Kz 83 left out, ISO-8859-15 bytes.
    void elsterXml()
    {
        frisch();
        ladenFixture();
        // With the fifth argument true the upload carries Kz10 = 1, as checked below. The January
        // return computed without it carries no Kz10.
        TUStVA u = BerechneUStVA(Store(), kLaden, 2025, 41, true);
        TFirmaRecord firma;
        firma.Name = QString::fromUtf8("Müller € Söhne");
        firma.Strasse = "Am Markt 12 a";
        firma.Plz = "91054";
        firma.Ort = "Erlangen";
        firma.Steuernummer = "91/980/12345678";
        const QByteArray xml = UStVAElsterXml(u, firma, QDate(2025, 4, 2));
        QVERIFY(!xml.isEmpty());
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n"));
        // The company name must appear in the file as single-byte characters, not as UTF-8.
        QVERIFY(xml.contains("M\xFCller \xA4 S\xF6hne"));

        // The prolog line is skipped and the rest widened as Latin-1. Only ASCII values are
        // compared below, so the difference between Latin-1 and ISO-8859-15 does not matter.
        QXmlStreamReader reader(QString::fromLatin1(xml.mid(xml.indexOf('\n') + 1)));
        QStringList names;
        QHash<QString, QString> values;
        QString ns, version;
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QString name = reader.name().toString();
            // The first start element is the root; its namespace and version attribute are
            // recorded for the checks below.
            if (names.isEmpty()) {
                ns = reader.namespaceUri().toString();
                version = reader.attributes().value("version").toString();
            }
            names << name;
            // readElementText reads up to the element's end tag, so it is called only for leaf
            // elements. Ort and PLZ occur twice and are not collected.
            if (name.startsWith("Kz") || name == "Jahr" || name == "Zeitraum" || name == "Steuernummer"
                || name == "Erstellungsdatum" || name == "Hausnummer" || name == "Str")
                values.insert(name, reader.readElementText());
        }
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        QCOMPARE(ns, QString("http://finkonsens.de/elster/elsteranmeldung/ustva/v2025"));
        QCOMPARE(version, QString("2025"));
        // The Kz elements follow in ascending number, and Kz83 is absent although its value is
        // 188.12, not zero.
        QCOMPARE(names, (QStringList{"Anmeldungssteuern", "DatenLieferant", "Name", "Strasse", "PLZ", "Ort",
                                     "Erstellungsdatum", "Steuerfall", "Unternehmer", "Bezeichnung", "Str",
                                     "Hausnummer", "Ort", "PLZ", "Umsatzsteuervoranmeldung", "Jahr", "Zeitraum",
                                     "Steuernummer", "Kz10", "Kz35", "Kz36", "Kz41", "Kz43", "Kz48", "Kz66",
                                     "Kz81", "Kz86"}));
        QCOMPARE(values.value("Jahr"), QString("2025"));
        QCOMPARE(values.value("Zeitraum"), QString("41"));
        // The slashes are removed: 2 + 3 + 8 digits make the 13 digits required.
        QCOMPARE(values.value("Steuernummer"), QString("9198012345678"));
        QCOMPARE(values.value("Erstellungsdatum"), QString("20250402"));
        // The street line is split into street and house number, with the letter suffix kept with
        // the number.
        QCOMPARE(values.value("Str"), QString("Am Markt"));
        QCOMPARE(values.value("Hausnummer"), QString("12 a"));
        QCOMPARE(values.value("Kz10"), QString("1"));
        // Base Kennzahlen are written as whole euros and tax Kennzahlen with a point and two
        // decimals, unlike the comma used in the CSV.
        QCOMPARE(values.value("Kz81"), QString("1084"));
        QCOMPARE(values.value("Kz36"), QString("11.00"));
        QCOMPARE(values.value("Kz66"), QString("35.84"));

        // January: only 81 and 66; no correction flag.
        u = BerechneUStVA(Store(), kLaden, 2025, 1);
        const QByteArray jan = UStVAElsterXml(u, firma, QDate(2025, 2, 3));
        // The month is padded to two digits.
        QVERIFY(jan.contains("<Zeitraum>01</Zeitraum>"));
        QVERIFY(jan.contains("<Kz81>1000</Kz81>"));
        QVERIFY(jan.contains("<Kz66>9.50</Kz66>"));
        for (const char* absent : {"Kz10", "Kz86", "Kz35", "Kz41", "Kz48", "Kz83"})
            QVERIFY2(!jan.contains(absent), absent);

        // 2 + 3 + 5 digits make only 10, and the XML is refused rather than padded.
        firma.Steuernummer = "12/345/67890";
        QVERIFY(ablehnung([&] { UStVAElsterXml(u, firma, QDate(2025, 2, 3)); }).contains("13-stelligen ELSTER-Format"));
        firma.Steuernummer.clear();
        QCOMPARE(ablehnung([&] { UStVAElsterXml(u, firma, QDate(2025, 2, 3)); }),
                 QString("Im Unternehmen des Zahlbords ist keine Steuernummer eingetragen."));
    }

    void dueDates_data()
    {
        QTest::addColumn<int>("jahr");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("dauerfrist");
        QTest::addColumn<QDate>("due");
        // A return is due on the 10th of the following month. The extension adds one month, and a
        // due date on a Saturday moves to the Monday, as in May 2025 and January 2026.
        QTest::newRow("quarter") << 2025 << 41 << false << QDate(2025, 4, 10);
        QTest::newRow("quarter extended, Saturday") << 2025 << 41 << true << QDate(2025, 5, 12);
        QTest::newRow("February") << 2025 << 2 << false << QDate(2025, 3, 10);
        QTest::newRow("December into next year, Saturday") << 2025 << 12 << false << QDate(2026, 1, 12);
        QTest::newRow("March 2021, Saturday") << 2021 << 3 << false << QDate(2021, 4, 12);
        QTest::newRow("March 2021 extended") << 2021 << 3 << true << QDate(2021, 5, 10);
        // The fourth quarter with extension moves from January into February of the next year.
        QTest::newRow("4th quarter extended") << 2025 << 44 << true << QDate(2026, 2, 10);
    }
    void dueDates()
    {
        QFETCH(int, jahr);
        QFETCH(int, code);
        QFETCH(bool, dauerfrist);
        QFETCH(QDate, due);
        QCOMPARE(UStVAFaelligkeit(UStVAZeitraumAus(jahr, code), dauerfrist), due);
    }

    // Each due date goes into the appointments once.
    void dueDates_addedOnce()
    {
        frisch();
        buch(kLaden, "Laden");
        // The default period is quarterly, so four dates go in. The second call finds them all
        // present and adds none.
        QCOMPARE(UStVATermineEintragen(Store(), kLaden, 2025), 4);
        QCOMPARE(UStVATermineEintragen(Store(), kLaden, 2025), 0);
        QList<TTermin> termine = LoadTermine(Store(), kLaden);
        QCOMPARE(termine.size(), 4);
        QCOMPARE(termine.first().Beschreibung, QString("Umsatzsteuer-Voranmeldung 1. Quartal 2025"));
        QCOMPARE(termine.first().Datum, QDate(2025, 4, 10));
        QVERIFY(termine.first().Erinnerung);

        TSteuerEinstellungen e;
        e.zeitraum = TUStZeitraumArt::Monat;
        e.dauerfrist = true;
        SpeichereSteuerEinstellungen(Store(), kLaden, e);
        // Monthly descriptions differ from the quarterly ones, so all twelve months are added next
        // to the four quarters already stored.
        QCOMPARE(UStVATermineEintragen(Store(), kLaden, 2025), 12);
        termine = LoadTermine(Store(), kLaden);
        const auto jan = std::find_if(termine.begin(), termine.end(), [](const TTermin& t) {
            return t.Beschreibung == "Umsatzsteuer-Voranmeldung Januar 2025";
        });
        QVERIFY(jan != termine.end());
        // January is due on 10 February, plus one month of extension gives 10 March.
        QCOMPARE(jan->Datum, QDate(2025, 3, 10));

        e.kleinunternehmer = true;
        SpeichereSteuerEinstellungen(Store(), kLaden, e);
        // Even a year with no dates entered yet gets none once the book is a small business.
        QCOMPARE(UStVATermineEintragen(Store(), kLaden, 2026), 0);
    }

    // The year's lines, worked out by hand, and the sums against the
    // income-surplus statement of the same year.
    void anlageEuer()
    {
        frisch();
        ladenFixture();
        // The 2025 form is used for the 2025 figures. All values are cents of the gross bookings
        // split into net and tax.
        const TAnlageEuer e = BerechneAnlageEuer(Store(), kLaden, 2025);
        QCOMPARE(e.formular.formjahr, 2025);
        QVERIFY(e.offeneKategorien.isEmpty());
        QVERIFY(e.probleme.isEmpty());
        // 112: 1000.00 + 84.87 + 100.00 + 200.00 + 200.00
        QCOMPARE(e.Wert("112"), qint64(158487));
        // 140: 190.00 + 16.13 + 7.00 + 11.00 + 38.00
        QCOMPARE(e.Wert("140"), qint64(26213));
        QCOMPARE(e.Wert("103"), qint64(105050));   // 500.50 + 300.00 + 250.00
        QCOMPARE(e.Wert("141"), qint64(8000));
        QCOMPARE(e.Wert("111"), qint64(0));
        // 159 is the income total: 1584.87 + 262.13 + 1050.50 + 80.00 = 2977.50.
        QCOMPARE(e.Wert("159"), qint64(297750));
        // Only the 50.00 net of Bürobedarf; its 9.50 tax goes to 185.
        QCOMPARE(e.Wert("183"), qint64(5000));
        QCOMPARE(e.Wert("100"), qint64(120000));   // 200.00 + 1000.00
        QCOMPARE(e.Wert("185"), qint64(10584));    // 9.50 + 14.00 + 70.00 + 12.34
        QCOMPARE(e.Wert("186"), qint64(40000));
        QCOMPARE(e.Wert("223"), qint64(12000));
        // 199 is the expense total: 50.00 + 1200.00 + 105.84 + 400.00 + 120.00 = 1875.84, so 219 =
        // 2977.50 - 1875.84 = 1101.66.
        QCOMPARE(e.Wert("199"), qint64(187584));
        QCOMPARE(e.Wert("219"), qint64(110166));
        QCOMPARE(e.einnahmenAusserhalb, qint64(100000));   // Privateinlage
        QCOMPARE(e.ausgabenAusserhalb, qint64(50000));     // Privatentnahme

        // The income-surplus statement counts the private bookings that the form leaves out, so
        // they are added back before each comparison.
        TGewinnSummen statement;
        QVERIFY(LadeGewinnSummen(kLaden, 2025, 0, statement));
        QCOMPARE(e.summeEinnahmen + e.einnahmenAusserhalb, statement.Einnahmen);
        QCOMPARE(e.summeAusgaben + e.ausgabenAusserhalb, statement.Ausgaben);
        QCOMPARE(e.gewinn + e.einnahmenAusserhalb - e.ausgabenAusserhalb, statement.Gewinn());

        const QByteArray csv = AnlageEuerCsv(e);
        // Amounts use a decimal comma, lines end in CRLF, and the first data line is the first
        // line of the form.
        QVERIFY(csv.startsWith("Kennzahl;Bezeichnung;Betrag\r\n112;Umsatzsteuerpflichtige Betriebseinnahmen;1584,87\r\n"));
        QVERIFY(csv.contains("\r\n219;Steuerpflichtiger Gewinn/Verlust;1101,66\r\n"));
        QVERIFY(csv.contains("\r\n100;Waren, Roh- und Hilfsstoffe einschl. der Nebenkosten;1200,00\r\n"));
        QVERIFY(csv.contains("\r\n141;Vom Finanzamt erstattete und ggf. verrechnete Umsatzsteuer;80,00\r\n"));
        QVERIFY(!csv.contains("\r\n111;"));   // empty line left out
        QVERIFY(csv.contains("Beitr\xE4ge"));                     // Windows-1252
    }

    // A small business: sales go gross to the small-business line, no
    // input tax is deducted; a line the form does not have is named.
    void anlageEuer_smallBusinessAndBadLine()
    {
        // A separate book keeps the shop's assignments and settings out of this case.
        frisch();
        buch(kKiosk, "Kiosk");
        TSteuerEinstellungen ku;
        ku.kleinunternehmer = true;
        SpeichereSteuerEinstellungen(Store(), kKiosk, ku);
        // The word says 19 % but the booking carries rate 0, and for a small business the 500.00
        // goes wholly to 111.
        buchung(kKiosk, "2025-05-01", 1, "Erlöse 19 %", "500.00", "0");
        buchung(kKiosk, "2025-05-02", 2, "Bürobedarf", "119.00", "19");
        TAnlageEuer r = BerechneAnlageEuer(Store(), kKiosk, 2025);
        QCOMPARE(r.Wert("111"), qint64(50000));
        QCOMPARE(r.Wert("112"), qint64(0));
        QCOMPARE(r.Wert("183"), qint64(11900));
        QCOMPARE(r.Wert("185"), qint64(0));
        // 500.00 income minus 119.00 expenses gives 381.00. The 19.00 of input tax contained in
        // the 119.00 stays part of the expense instead of going to 185.
        QCOMPARE(r.Wert("219"), qint64(38100));

        // 112 is an income line on the form, so assigning it to an expense word is reported as a
        // problem instead of being counted.
        SpeichereZuordnung(Store(), kKiosk, eigene(2, "Bürobedarf", TUStBehandlung::Steuerpflichtig, "112", "4930"));
        r = BerechneAnlageEuer(Store(), kKiosk, 2025);
        QCOMPARE(r.probleme,
                 QStringList{"Ausgaben: Bürobedarf: Die Kennzahl 112 gibt es im Formular 2025 für Ausgaben nicht."});

        // The form of a later year without a file of its own is the newest before it.
        QCOMPARE(LadeEuerFormular(2031).formjahr, 2025);
        QCOMPARE(ablehnung([] { LadeEuerFormular(2019); }),
                 QString("Für das Jahr 2019 ist kein Formular der Anlage EÜR hinterlegt."));
        // A form text whose second line cannot be used is refused with that line's number.
        QCOMPARE(ablehnung([] { EuerFormularAusText("Formjahr;2030\n100;XX;Text\n"); }),
                 QString("Zeile 2 der Formulardatei ist ungültig."));
    }

    // The batch field by field.
    void datev()
    {
        // Settings carry only adviser and client, so the money account falls back to 1200, which
        // appears as the contra account in every row below.
        frisch();
        buch(kWerkstatt, "Werkstatt Nord");
        TSteuerEinstellungen e;
        e.berater = "1001";
        e.mandant = "1";
        SpeichereSteuerEinstellungen(Store(), kWerkstatt, e);
        const QString langText = QString(70, QLatin1Char('x'));
        buchung(kWerkstatt, "2025-01-15", 1, "Erlöse 19 %", "1190.00", "19",
                QString::fromUtf8("Rechnung \"Müller\"; 5 € Rabatt"), QString::fromUtf8("RE 2025/001;ä.x"));
        buchung(kWerkstatt, "2025-01-16", 2, "Bürobedarf", "59.50", "19", "Papier", QString(40, QLatin1Char('7')));
        buchung(kWerkstatt, "2025-01-17", 2, "Wareneinkauf 7 %", "214.00", "7", langText, "W-17");
        buchung(kWerkstatt, "2025-01-18", 1, "Erlöse 7 %", "-107.00", "7", "Gutschrift", "G1");
        buchung(kWerkstatt, "2025-01-19", 2, "Privatentnahme", "300.00", "0", "Privat", "");
        buchung(kWerkstatt, "2025-01-20", 2, "Telefon", "47.60", "7", "Telefon", "T$&%*+-/1");
        buchung(kWerkstatt, "2025-01-21", 2, "Abziehbare Vorsteuer", "19.00", "0", "Vorsteuer", "V1");
        // The February booking lies outside the exported range, which is why seven of the eight
        // bookings are counted.
        buchung(kWerkstatt, "2025-02-01", 2, "Bürobedarf", "10.00", "19", "Februar", "F1");

        const TDatevErgebnis r = DatevExport(Store(), kWerkstatt, QDate(2025, 1, 1), QDate(2025, 1, 31),
                                             QDateTime(QDate(2025, 4, 2), QTime(10, 30, 5, 7)));
        QVERIFY2(r.Ok(), qPrintable(r.nichtExportierbar.join('\n')));
        QCOMPARE(r.buchungen, 7);
        QVERIFY(r.daten.endsWith("\r\n"));
        // One header line, one heading line and seven booking lines, each ending in CRLF.
        QCOMPARE(r.daten.count("\r\n"), 9);
        QCOMPARE(r.daten.count('\n'), 9);   // no bare line feeds
        QVERIFY(r.daten.contains("5 \x80 Rabatt"));   // € in Windows-1252
        // The space in the book's name becomes an underscore, and the period's first and last days
        // follow.
        QCOMPARE(DatevDateiname("Werkstatt Nord", QDate(2025, 1, 1), QDate(2025, 1, 31)),
                 QString("EXTF_Buchungsstapel_Werkstatt_Nord_20250101_20250131.csv"));

        const QStringList lines = DecodeCp1252(r.daten).split("\r\n");
        const QStringList kopf = lines[0].split(';');
        // The header has a fixed field count. Empty fields keep their position, so the comparison
        // covers positions as well as values.
        QCOMPARE(kopf.size(), kDatevKopfFelder);
        const QStringList erwartet = {"\"EXTF\"", "700", "21", "\"Buchungsstapel\"", "13", "20250402103005007", "",
                                      "\"ZB\"", "\"Zahlbord\"", "", "1001", "1", "20250101", "4", "20250101",
                                      "20250131", "\"Werkstatt Nord\"", "", "1", "", "0", "\"EUR\"", "", "", "", "",
                                      "\"03\"", "", "", "", ""};
        QCOMPARE(kopf, erwartet);
        const QStringList heading = lines[1].split(';');
        QCOMPARE(heading.size(), kDatevSpalten);
        QCOMPARE(heading[0], QString("Umsatz (ohne Soll/Haben-Kz)"));
        QCOMPARE(heading[7], QString("Gegenkonto (ohne BU-Schlüssel)"));
        QCOMPARE(heading[102], QString("Leerfeld"));
        QCOMPARE(heading[113], QString("Festschreibung"));
        QCOMPARE(heading[124], QString("Abw. Skontokonto"));

        struct Zeile { const char* umsatz; const char* sh; const char* konto; const char* bu; const char* datum;
                       QString beleg; QString text; };
        // The income of 1190.00 is credit (H) and expenses are debit (S). The negative 7 % income
        // of -107.00 appears as a positive 107,00 on the debit side. Accounts 8400 and 3300 carry
        // no BU key, while 4930 gets 9 and 4920 gets 8. The voucher loses spaces, ';', '.' and
        // 'ä', is cut to 36 characters, and an empty one is replaced by the booking number. The
        // text is cut to 60 characters. The date is day and month, so 15 January is 1501.
        const QList<Zeile> soll = {
            {"1190,00", "H", "8400", "", "1501", "RE2025/001x", QString::fromUtf8("Rechnung \"Müller\"; 5 € Rabatt")},
            {"59,50", "S", "4930", "9", "1601", QString(36, QLatin1Char('7')), "Papier"},
            {"214,00", "S", "3300", "", "1701", "W-17", QString(60, QLatin1Char('x'))},
            {"107,00", "S", "8300", "", "1801", "G1", "Gutschrift"},
            {"300,00", "S", "1800", "", "1901", "20250005", "Privat"},
            {"47,60", "S", "4920", "8", "2001", "T$&%*+-/1", "Telefon"},
            {"19,00", "S", "1576", "", "2101", "V1", "Vorsteuer"},
        };
        for (int i = 0; i < soll.size(); ++i) {
            const QStringList f = felder(lines[2 + i]);
            QCOMPARE(f.size(), kDatevSpalten);
            QCOMPARE(f[0], QString(soll[i].umsatz));
            QCOMPARE(f[1], QString(soll[i].sh));
            QCOMPARE(f[6], QString(soll[i].konto));
            QCOMPARE(f[7], QString("1200"));
            QCOMPARE(f[8], QString(soll[i].bu));
            QCOMPARE(f[9], QString(soll[i].datum));
            QCOMPARE(f[10], soll[i].beleg);
            QCOMPARE(f[13], soll[i].text);
            // The locking field is written as 0 for every row.
            QCOMPARE(f[113], QString("0"));
            for (int c : {2, 3, 4, 5, 11, 12, 14, 19, 112, 114, 124})
                QVERIFY2(f[c].isEmpty(), qPrintable(QString::number(c)));
        }
        // Text fields quoted with inner quotes doubled, numbers bare.
        QVERIFY(lines[2].startsWith("1190,00;\"H\";;;;;8400;1200;;1501;\"RE2025/001x\";;;\"Rechnung \"\"Müller\"\"; 5 € Rabatt\";"));
        // The BU key is quoted like a text field, while the accounts around it are bare.
        QVERIFY(lines[3].contains(";4930;1200;\"9\";1601;"));
    }

    // Nothing is written while a booking cannot be passed on; each is named.
    void datev_refusals()
    {
        frisch();
        buch(kWerkstatt, "Werkstatt");
        TSteuerEinstellungen e;
        e.berater = "1001";
        e.mandant = "7";
        buchung(kWerkstatt, "2025-01-15", 1, "Erlöse 19 %", "119.00", "19", "gut");
        const QDateTime t(QDate(2025, 4, 2), QTime(10, 0));
        // Settings are not yet saved, so the export stops before looking at any booking.
        QCOMPARE(ablehnung([&] { DatevExport(Store(), kWerkstatt, QDate(2025, 1, 1), QDate(2025, 1, 31), t); }),
                 QString("Für den DATEV-Export fehlen die Berater- und die Mandantennummer des Zahlbords."));
        SpeichereSteuerEinstellungen(Store(), kWerkstatt, e);
        // Five bookings, each with a different reason it cannot be passed on. The earlier valid
        // booking stays in the period but is not named.
        buchung(kWerkstatt, "2025-01-16", 2, "Unbekannt", "10.00", "19", "ohne");
        buchung(kWerkstatt, "2025-01-17", 2, "Bürobedarf", "0.00", "19", "null");
        buchung(kWerkstatt, "2025-01-18", 1, "Erlöse 19 %", "107.00", "7", "falscher Satz");
        buchung(kWerkstatt, "2025-01-19", 2, "Versicherungen/Beiträge", "50.00", "0", "kein Konto");
        buchung(kWerkstatt, "2025-01-20", 2, "Bürobedarf", "105.50", "5.5", "anderer Satz");
        const QString datei = m_dir->filePath("EXTF.csv");
        const QString why = ablehnung(
            [&] { DatevExportSchreiben(Store(), kWerkstatt, QDate(2025, 1, 1), QDate(2025, 1, 31), t, datei); });
        // The refusal comes before anything is written, so no partial file is left at the target
        // path.
        QVERIFY(!QFile::exists(datei));
        const TDatevErgebnis r = DatevExport(Store(), kWerkstatt, QDate(2025, 1, 1), QDate(2025, 1, 31), t);
        QVERIFY(r.daten.isEmpty());
        // The messages follow the booking order and name each booking by its text in parentheses.
        QCOMPARE(r.nichtExportierbar.size(), 5);
        QVERIFY(r.nichtExportierbar[0].contains("(ohne): Die Kategorie \"Unbekannt\" ist nicht zugeordnet."));
        QVERIFY(r.nichtExportierbar[1].contains("(null): Ein Betrag von 0,00 kann nicht übergeben werden."));
        QVERIFY(r.nichtExportierbar[2].contains("(falscher Satz): Das Konto 8400 bucht die Steuer mit 19 %"));
        QVERIFY(r.nichtExportierbar[3].contains("(kein Konto): Für die Kategorie \"Versicherungen/Beiträge\" ist kein Konto im SKR03"));
        QVERIFY(r.nichtExportierbar[4].contains("(anderer Satz): Für den Steuersatz der Buchung gibt es keinen BU-Schlüssel."));
        QVERIFY(why.startsWith("Folgende Buchungen können nicht übergeben werden:\n"));

        // A period from December 2024 to January 2025 crosses the year boundary and is refused.
        QVERIFY(ablehnung([&] { DatevExport(Store(), kWerkstatt, QDate(2024, 12, 1), QDate(2025, 1, 31), t); })
                    .contains("Wirtschaftsjahr"));
        // Only the digits survive in this sample: the umlaut, space, '.', ',', ';' and ':' are all
        // dropped.
        QCOMPARE(DatevBelegfeld(QString::fromUtf8("Ä 1.2,3;4:5")), QString("12345"));
    }

    void smallBusinessLimits()
    {
        frisch();
        buch(kKiosk, "Kiosk");
        // Rate 0 keeps tax out of the turnover figures. The 26000.00 of 2024 is the previous
        // year's turnover for 2025.
        buchung(kKiosk, "2024-06-01", 1, "Erlöse 19 %", "26000.00", "0");
        buchung(kKiosk, "2024-07-01", 1, "Privateinlage", "5000.00", "0");   // no turnover
        buchung(kKiosk, "2025-03-01", 1, "Erlöse 19 %", "60000.00", "0");
        buchung(kKiosk, "2025-06-01", 1, "Erlöse 19 %", "45000.00", "0");
        buchung(kKiosk, "2025-06-02", 2, "Bürobedarf", "99999.00", "0");      // expenses never count
        // As of 31 May only the March booking of 60000.00 counts for 2025; the June booking comes
        // later. The one warning comes from the previous year.
        TKleinunternehmerStand s = KleinunternehmerStand(Store(), kKiosk, 2025, QDate(2025, 5, 31));
        QCOMPARE(s.umsatzVorjahr, qint64(2600000));
        QVERIFY(s.vorjahrUeber);
        QCOMPARE(s.umsatzJahr, qint64(6000000));
        QVERIFY(!s.jahrUeber);
        QCOMPARE(s.Warnungen().size(), 1);
        // At year end the total is 60000.00 + 45000.00 = 105000.00. The limit is crossed on 1
        // June, the date of the booking that takes the running total past it.
        s = KleinunternehmerStand(Store(), kKiosk, 2025, QDate(2025, 12, 31));
        QCOMPARE(s.umsatzJahr, qint64(10500000));
        QVERIFY(s.jahrUeber);
        QCOMPARE(s.ueberschrittenAm, QDate(2025, 6, 1));
        QVERIFY(s.Warnungen().last().contains("am 01.06.2025 100.000 € überschritten"));
        // Exactly at a limit is still within it.
        s = KleinunternehmerStand(Store(), kKiosk, 2024, QDate(2024, 12, 31));
        QCOMPARE(s.umsatzJahr, qint64(2600000));
        QVERIFY(!s.jahrUeber);
        QVERIFY(!s.vorjahrUeber);
    }
};

ZB_CORE_TEST_MAIN(TestTax)
#include "tst_tax.moc"
