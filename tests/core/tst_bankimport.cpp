// From a bank statement to bookings: the preview (kind, text, proposal from
// an earlier booking, duplicates, "bereits gebucht?", foreign currency), the
// booking of the chosen lines all or nothing with numbers per year, the
// re-import that imports nothing, the tables an older file gains, the
// book's proposal rules (match, order, refused input, a rule made from a
// line) and the command kontoauszug as a separate process.

#include "CliRun.h"
#include "TestMain.h"

#include "core/bank/ImportRegeln.h"
#include "core/bank/KontoImport.h"
#include "core/bookings/BookingStore.h"
#include "core/store/Schema.h"
#include "core/store/StoreOps.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zb;

namespace {

const QString kBuch = QStringLiteral("RB00000001");

TKontoumsatz umsatz(const QDate& datum, bool gutschrift, qint64 cent, const QString& name, const QString& zweck,
                    const QString& waehrung = QStringLiteral("EUR"), const QString& iban = QString())
{
    TKontoumsatz u;
    u.Iban = iban;
    u.Buchungsdatum = datum;
    u.Gutschrift = gutschrift;
    u.BetragCent = cent;
    u.Name = name;
    u.Verwendungszweck = zweck;
    u.Waehrung = waehrung;
    return u;
}

QList<TKontoauszug> auszug(const QList<TKontoumsatz>& umsaetze)
{
    TKontoauszug a;
    a.Format = QStringLiteral("MT940");
    a.Konto = QStringLiteral("12030000/202051");
    a.Umsaetze = umsaetze;
    KontoauszugReferenzenSetzen(a);
    return {a};
}

void buchung(const QString& id, const QString& nummer, const char* datum, int art, const QString& text,
             const QString& kategorie, const char* betrag, const char* satz)
{
    Store().Exec("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, Kategorie, Beleg, "
                 "Betrag, Steuer, Buchungsart, Storno, Dokument) VALUES (:I, :B, :N, :D, :T, :K, '', :Betrag, :S, :A, 0, '')",
                 {{"I", id}, {"B", kBuch}, {"N", nummer}, {"D", QString::fromLatin1(datum)}, {"T", text},
                  {"K", kategorie}, {"Betrag", QString::fromLatin1(betrag)}, {"S", QString::fromLatin1(satz)},
                  {"A", art}});
}

TImportRegel regel(TRegelFeld feld, const QString& enthaelt, const QString& kategorie, qint64 steuer,
                   const QString& text = QString())
{
    TImportRegel r;
    r.feld = feld;
    r.enthaelt = enthaelt;
    r.kategorie = kategorie;
    r.steuer = steuer;
    r.buchungstext = text;
    return r;
}

// "Feld|Text|Kategorie|Satz|Buchungstext" -> rule; Feld is N, I or Z.
TImportRegel regelAus(const QString& zeile)
{
    const QStringList t = zeile.split(QLatin1Char('|'));
    const TRegelFeld feld = t[0] == "N" ? TRegelFeld::Name : t[0] == "I" ? TRegelFeld::Iban : TRegelFeld::Verwendungszweck;
    return regel(feld, t[1], t[2], t[3].toLongLong(), t.value(4));
}

int zaehle(const char* sql)
{
    return Store().Query(QString::fromLatin1(sql)).Field(0, QStringLiteral("N")).toInt();
}

QByteArray mt940()
{
    const QByteArray text =
        ":20:STARTUMSE\r\n"
        ":25:12030000/202051\r\n"
        ":28C:00001/001\r\n"
        ":60F:C260101EUR1000,00\r\n"
        ":61:2601050105CR1190,50NTRFNONREF//B6A05-0001\r\n"
        ":86:166?00GUTSCHRIFT?20SVWZ+Rechnung 2026-017?32Müller & Söhne\r\n"
        ":61:2601060106DR35,70NDDTNONREF\r\n"
        ":86:105?00LASTSCHRIFT?20Abschlag Strom?32Stadtwerke\r\n"
        ":62F:C260106EUR2154,80\r\n"
        "-\r\n";
    return QString::fromUtf8(text).toLatin1();
}

} // namespace

class TestBankImport : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    void neueDatei(bool mitUpgrade)
    {
        Store().Close();
        m_dir = std::make_unique<QTemporaryDir>();
        Store().Open(m_dir->filePath(QStringLiteral("Konvix.dbs")));
        QVERIFY(CreateTables());
        if (mitUpgrade)
            UpgradeColumns();
        Store().Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES (:I, 'Laden', '2020')",
                     {{"I", kBuch}});
    }

private slots:
    void init() { neueDatei(true); }
    void cleanupTestCase() { Store().Close(); }

    void vorschau()
    {
        buchung("BU00000001", "20260001", "2026-01-05", 2, "Stadtwerke Abschlag Januar", "Energie", "35.70", "19.00");
        buchung("BU00000002", "20260002", "2025-12-01", 2, "Stadtwerke Abschlag Dezember", "Strom alt", "30.00", "7.00");
        buchung("BU00000003", "20260003", "2026-02-03", 1, "Rechnung Meier", "Erlöse", "119.00", "19.00");
        const QString lang(150, QLatin1Char('x'));
        const QList<TImportZeile> z = ErstelleImportVorschau(
            kBuch, auszug({umsatz({2026, 2, 2}, false, 3570, "Stadtwerke", "Abschlag Februar"),
                           umsatz({2026, 2, 5}, true, 11900, "Meier GmbH", "RE 4711"),
                           umsatz({2026, 2, 7}, true, 11900, "Meier GmbH", "RE 4712"),
                           umsatz({2026, 2, 3}, false, 11900, "Meier GmbH", "Rückzahlung"),
                           umsatz({2026, 2, 4}, true, 5000, "Acme Inc", "Invoice 9", "USD"),
                           umsatz({2026, 2, 4}, true, 100, "Lang", lang)}));
        QCOMPARE(z.size(), 6);

        // Kind, joined text and the category and rate of the newest booking
        // whose text starts with the name.
        QCOMPARE(z[0].datum, QDate(2026, 2, 2));
        QCOMPARE(z[0].buchungsart, 2);
        QCOMPARE(z[0].betrag, 3570);
        QCOMPARE(z[0].text, QStringLiteral("Stadtwerke Abschlag Februar"));
        QCOMPARE(z[0].kategorie, QStringLiteral("Energie"));
        QCOMPARE(z[0].steuer, 1900);
        QVERIFY(z[0].ausgewaehlt);
        QVERIFY(!z[0].duplikat);

        // Same amount and kind two days after a typed booking: offered as
        // "bereits gebucht?" but still checked; no booking text starts with
        // "Meier GmbH", so no proposal.
        QCOMPARE(z[1].buchungsart, 1);
        QCOMPARE(z[1].bereitsGebucht, QStringLiteral("BU00000003"));
        QVERIFY(z[1].ausgewaehlt);
        QVERIFY(z[1].kategorie.isEmpty());
        QCOMPARE(z[1].steuer, 0);
        // Four days away, or the other kind: no candidate.
        QVERIFY(z[2].bereitsGebucht.isEmpty());
        QVERIFY(z[3].bereitsGebucht.isEmpty());

        // Another currency: unchecked with a reason.
        QVERIFY(!z[4].ausgewaehlt);
        QVERIFY2(z[4].hinweis.contains("USD"), qPrintable(z[4].hinweis));

        // The text is cut to the field limit.
        QCOMPARE(z[5].text.size(), 100);
        QVERIFY(z[5].text.startsWith("Lang xxx"));
    }

    void importUndWiederholung()
    {
        // A typed booking near the entries of the second year.
        buchung("BU00000001", "20260001", "2026-01-03", 1, "Kasse", "Erlöse", "50.00", "19.00");
        const QList<TKontoauszug> a = auszug({umsatz({2025, 12, 31}, true, 5000, "Kunde A", "RE 1"),
                                              umsatz({2026, 1, 2}, true, 7000, "Kunde B", "RE 2"),
                                              umsatz({2026, 1, 2}, true, 7000, "Kunde B", "RE 2"),
                                              umsatz({2026, 1, 3}, false, 2000, "Bäcker", "Kaffee", "CHF")});
        const QList<TImportZeile> erste = ErstelleImportVorschau(kBuch, a);
        QCOMPARE(erste[0].bereitsGebucht, QStringLiteral("BU00000001"));
        const QMap<int, int> proJahr = BucheImport(kBuch, erste);
        QCOMPARE(proJahr, (QMap<int, int>{{2025, 1}, {2026, 2}}));
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen"), 4);
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_kontoimport"), 3);
        // Numbers of each year, after those already there.
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen WHERE Nummer='20250001'"), 1);
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen WHERE Nummer IN ('20260002','20260003')"), 2);
        // The stored values are those of the line.
        const QueryResult b = Store().Query("SELECT Buchungstext, Betrag, Buchungsart FROM tab_buchungen "
                                            "WHERE Nummer='20250001'");
        QCOMPARE(b.Field(0, "Buchungstext"), QStringLiteral("Kunde A RE 1"));
        QCOMPARE(b.Field(0, "Betrag"), QStringLiteral("50.00"));
        QCOMPARE(b.Field(0, "Buchungsart").toInt(), 1);

        // The same statement again: every line a duplicate and unchecked;
        // even when checked by force nothing is stored twice.
        QList<TImportZeile> zweite = ErstelleImportVorschau(kBuch, a);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(zweite[i].duplikat);
            QVERIFY(!zweite[i].ausgewaehlt);
        }
        for (TImportZeile& z : zweite)
            z.ausgewaehlt = z.duplikat;
        QVERIFY(BucheImport(kBuch, zweite).isEmpty());
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen"), 4);

        // An imported booking is no "bereits gebucht?" candidate for a new entry.
        const QList<TImportZeile> neu =
            ErstelleImportVorschau(kBuch, auszug({umsatz({2026, 1, 4}, true, 7000, "Kunde C", "RE 3")}));
        QVERIFY(!neu[0].duplikat);
        QVERIFY(neu[0].bereitsGebucht.isEmpty());
    }

    void allesOderNichts()
    {
        QList<TImportZeile> z = ErstelleImportVorschau(
            kBuch, auszug({umsatz({2026, 3, 1}, true, 1000, "Gut", "RE 1"),
                           umsatz({2026, 3, 2}, true, 2000, QStringLiteral("Kunde \u2713"), "RE 2")}));
        // The preview shows why the second line cannot be booked and leaves
        // it unchecked; booked anyway, it stops the whole import.
        QVERIFY(z[0].ausgewaehlt);
        QVERIFY(!z[1].ausgewaehlt);
        QVERIFY2(z[1].hinweis.contains("Buchungstext"), qPrintable(z[1].hinweis));
        z[1].ausgewaehlt = true;
        try {
            BucheImport(kBuch, z);
            QFAIL("no error");
        } catch (const EStoreError& e) {
            QVERIFY2(e.FullText().contains("Zeile 2"), qPrintable(e.FullText()));
            QVERIFY2(e.FullText().contains("Buchungstext"), qPrintable(e.FullText()));
        }
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen"), 0);
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_kontoimport"), 0);
        // Without the failing line the other one is stored.
        z[1].ausgewaehlt = false;
        QCOMPARE(BucheImport(kBuch, z), (QMap<int, int>{{2026, 1}}));
    }

    void jahrVoll()
    {
        // One booking short of the yearly limit: the first line fills the
        // year, the second is refused, and the first is not kept either.
        RunInTransaction([](SqliteDb& tx) {
            for (int i = 1; i < kMaxBuchungenProJahr; ++i)
                tx.Exec("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, Betrag, Steuer, "
                        "Buchungsart) VALUES (:I, 'RB00000001', :N, '2026-05-01', 'Kasse', '1.00', '0', 1)",
                        {{"I", QStringLiteral("BU%1").arg(i, 8, 10, QLatin1Char('0'))},
                         {"N", QStringLiteral("2026%1").arg(i, 4, 10, QLatin1Char('0'))}});
        });
        const QList<TImportZeile> z = ErstelleImportVorschau(
            kBuch, auszug({umsatz({2026, 6, 1}, true, 1000, "A", "RE 1"), umsatz({2026, 6, 2}, true, 2000, "B", "RE 2"),
                           umsatz({2027, 1, 2}, true, 3000, "C", "RE 3")}));
        try {
            BucheImport(kBuch, z);
            QFAIL("no error");
        } catch (const EStoreError& e) {
            QVERIFY2(e.FullText().contains("Zeile 2") && e.FullText().contains("10000 Buchungen pro Jahr"),
                     qPrintable(e.FullText()));
        }
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen"), kMaxBuchungenProJahr - 1);
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_kontoimport"), 0);
    }

    // Which proposal a line gets: the first fitting rule of the book, in
    // the order the rules were added, else the newest booking of the
    // counterparty. Rules compare without regard to case, an IBAN also
    // without its blanks, and each looks at its own field only.
    void regelVorschlag_data()
    {
        QTest::addColumn<QStringList>("regeln");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("iban");
        QTest::addColumn<QString>("zweck");
        QTest::addColumn<QString>("kategorie");
        QTest::addColumn<qint64>("steuer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("vonRegel");

        const QString iban = QStringLiteral("DE02120300000000202051");
        QTest::newRow("name, other case") << QStringList{"N|stadtwerke|Energie|1900"} << "STADTWERKE Musterstadt"
                                          << "" << "Abschlag" << "Energie" << qint64(1900)
                                          << "STADTWERKE Musterstadt Abschlag" << true;
        QTest::newRow("iban typed with blanks") << QStringList{"I|de02 1203 0000 0000 2020 51|Miete|0"} << "Vermieter"
                                                << iban << "Mai" << "Miete" << qint64(0) << "Vermieter Mai" << true;
        QTest::newRow("purpose, rule text replaces the entry's")
            << QStringList{"Z|MIETE|Raumkosten|0|Ladenmiete"} << "Hausverwaltung" << "" << "Miete Laden Mai"
            << "Raumkosten" << qint64(0) << "Ladenmiete" << true;
        QTest::newRow("no rule fits: newest booking of the counterparty")
            << QStringList{"N|Telekom|Telefon|1900"} << "Stadtwerke" << "" << "Abschlag" << "Strom alt" << qint64(700)
            << "Stadtwerke Abschlag" << false;
        QTest::newRow("rule beats the newest booking") << QStringList{"N|werke|Energie|1900"} << "Stadtwerke" << ""
                                                       << "Abschlag" << "Energie" << qint64(1900)
                                                       << "Stadtwerke Abschlag" << true;
        QTest::newRow("a name rule does not look at the purpose")
            << QStringList{"N|Miete|Raumkosten|0"} << "Hausverwaltung" << "" << "Miete Mai" << "" << qint64(0)
            << "Hausverwaltung Miete Mai" << false;
        QTest::newRow("an iban rule does not look at the name")
            << QStringList{"I|Stadtwerke|Energie|1900"} << "Stadtwerke" << iban << "Abschlag" << "Strom alt"
            << qint64(700) << "Stadtwerke Abschlag" << false;
        QTest::newRow("a category outside VAT by the tax assignment: no rate")
            << QStringList{"N|Inhaber|Privatentnahme|1900"} << "Inhaber" << "" << "Entnahme Mai" << "Privatentnahme"
            << qint64(0) << "Inhaber Entnahme Mai" << true;
        QTest::newRow("first rule added wins") << QStringList{"Z|abschlag|Nebenkosten|1900", "N|Stadtwerke|Energie|700"}
                                               << "Stadtwerke" << "" << "Abschlag Juni" << "Nebenkosten"
                                               << qint64(1900) << "Stadtwerke Abschlag Juni" << true;
    }

    void regelVorschlag()
    {
        QFETCH(QStringList, regeln);
        QFETCH(QString, name);
        QFETCH(QString, iban);
        QFETCH(QString, zweck);
        buchung("BU00000001", "20260001", "2026-01-05", 2, "Stadtwerke Abschlag Januar", "Strom alt", "35.70", "7.00");
        QStringList ids;
        for (const QString& r : regeln)
            ids << ImportRegelHinzufuegen(kBuch, regelAus(r));
        const QList<TImportZeile> z = ErstelleImportVorschau(
            kBuch, auszug({umsatz({2026, 2, 2}, false, 4000, name, zweck, QStringLiteral("EUR"), iban)}));
        QCOMPARE(z.size(), 1);
        QTEST(z[0].kategorie, "kategorie");
        QTEST(z[0].steuer, "steuer");
        QTEST(z[0].text, "text");
        QFETCH(bool, vonRegel);
        QCOMPARE(!z[0].regel.isEmpty(), vonRegel);
        if (vonRegel)
            QVERIFY(ids.contains(z[0].regel));
        // The rule's proposal is booked as shown.
        QCOMPARE(BucheImport(kBuch, z), (QMap<int, int>{{2026, 1}}));
        const QueryResult b = Store().Query("SELECT Kategorie, Steuer, Buchungstext FROM tab_buchungen "
                                            "WHERE Buchung_ID<>'BU00000001'");
        QCOMPARE(b.Field(0, "Kategorie"), z[0].kategorie);
        QCOMPARE(b.Field(0, "Buchungstext"), z[0].text);
    }

    // Rules are kept per book in the order added; refused input stores
    // nothing and names the reason.
    void regelnVerwalten_data()
    {
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<QString>("grund");
        QTest::newRow("no text") << "N|   |Energie|1900" << "Der Suchtext fehlt!";
        QTest::newRow("no category") << "N|Stadtwerke| |1900" << "Die Kategorie fehlt!";
        QTest::newRow("rate too high") << "N|Stadtwerke|Energie|10000000" << "Die MwSt ist zu hoch";
        QTest::newRow("text too long") << QStringLiteral("Z|Miete|Raum|0|") + QString(101, QLatin1Char('x'))
                                       << "Der Buchungstext ist zu lang (höchstens 100 Zeichen)!";
        QTest::newRow("character the file cannot keep") << QStringLiteral("N|\u0141ukasz|Energie|0")
                                                         << QStringLiteral("Der Suchtext enthält das Zeichen \"\u0141\"");
        QTest::newRow("same field and text, other case") << "N|STADTWERKE|Strom|700"
                                                        << "Für das Feld \"Name\" mit dem Text \"Stadtwerke\" gibt es "
                                                           "schon eine Regel";
    }

    void regelnVerwalten()
    {
        QFETCH(QString, zeile);
        QFETCH(QString, grund);
        const QString erste = ImportRegelHinzufuegen(kBuch, regel(TRegelFeld::Name, " Stadtwerke ", "Energie", 1900));
        const QString zweite = ImportRegelHinzufuegen(kBuch, regel(TRegelFeld::Iban, "DE02", "Miete", 0, "Ladenmiete"));
        // The same text in another field, or in another book, is no double.
        ImportRegelHinzufuegen(kBuch, regel(TRegelFeld::Verwendungszweck, "Stadtwerke", "Energie", 1900));
        ImportRegelHinzufuegen(QStringLiteral("RB00000002"), regel(TRegelFeld::Name, "Stadtwerke", "Strom", 700));
        try {
            ImportRegelHinzufuegen(kBuch, regelAus(zeile));
            QFAIL("no error");
        } catch (const EStoreError& e) {
            QCOMPARE(e.Fault(), TStoreFault::Invalid);
            QVERIFY2(e.Text().contains(grund), qPrintable(e.Text()));
            QVERIFY2(e.Text().contains("nicht gespeichert"), qPrintable(e.Text()));
        }
        QList<TImportRegel> r = ImportRegelnLaden(kBuch);
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[0].id, erste);
        QCOMPARE(r[0].enthaelt, QStringLiteral("Stadtwerke"));
        QCOMPARE(r[0].steuer, 1900);
        QCOMPARE(r[1].id, zweite);
        QCOMPARE(r[1].feld, TRegelFeld::Iban);
        QCOMPARE(r[1].buchungstext, QStringLiteral("Ladenmiete"));

        // Deleting: only the book's own rule, and only once.
        QVERIFY_THROWS_EXCEPTION(EStoreError, ImportRegelLoeschen(QStringLiteral("RB00000002"), erste));
        ImportRegelLoeschen(kBuch, erste);
        try {
            ImportRegelLoeschen(kBuch, erste);
            QFAIL("no error");
        } catch (const EStoreError& e) {
            QCOMPARE(e.Fault(), TStoreFault::Invalid);
        }
        r = ImportRegelnLaden(kBuch);
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].id, zweite);
        QCOMPARE(ImportRegelnLaden(QStringLiteral("RB00000002")).size(), 1);

        // A deleted book takes its rules and import references along, so a
        // book that later gets its key finds none of them.
        Store().Exec("INSERT INTO tab_kontoimport (Buch_ID, Referenz, Buchung_ID) VALUES ('RB00000001', 'R', 'BU1')");
        DeleteBuch(kBuch);
        QVERIFY(ImportRegelnLaden(kBuch).isEmpty());
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_kontoimport"), 0);
        QCOMPARE(ImportRegelnLaden(QStringLiteral("RB00000002")).size(), 1);
    }

    // A rule made from a line looks at the counterparty, or the IBAN when
    // there is no name, and takes the line's current choice; stored, it
    // gives the next preview of that counterparty the same proposal.
    void regelAusZeile()
    {
        const QList<TKontoauszug> a =
            auszug({umsatz({2026, 4, 1}, false, 2500, "  Copy  Shop ", "Toner", "EUR", "DE44 5001 0517 5407 3249 31"),
                    umsatz({2026, 4, 2}, false, 900, "", "Porto", "EUR", "DE44500105175407324931"),
                    umsatz({2026, 4, 3}, false, 900, "", "Gebühr", "EUR", "")});
        QList<TImportZeile> z = ErstelleImportVorschau(kBuch, a);
        z[0].kategorie = QStringLiteral("Bürobedarf");
        z[0].steuer = 1900;
        TImportRegel r = ImportRegelAusZeile(z[0]);
        QCOMPARE(r.feld, TRegelFeld::Name);
        QCOMPARE(r.enthaelt, QStringLiteral("Copy Shop"));
        QCOMPARE(r.kategorie, QStringLiteral("Bürobedarf"));
        QCOMPARE(r.steuer, 1900);
        QVERIFY(r.buchungstext.isEmpty());   // the text is the entry's own
        const TImportRegel ohneName = ImportRegelAusZeile(z[1]);
        QCOMPARE(ohneName.feld, TRegelFeld::Iban);
        QCOMPARE(ohneName.enthaelt, QStringLiteral("DE44500105175407324931"));
        QCOMPARE(ImportRegelAusZeile(z[2]).feld, TRegelFeld::Verwendungszweck);
        // An edited text goes into the rule.
        z[0].text = QStringLiteral("Druckerzubehör");
        QCOMPARE(ImportRegelAusZeile(z[0]).buchungstext, QStringLiteral("Druckerzubehör"));

        ImportRegelHinzufuegen(kBuch, r);
        const QList<TImportZeile> neu = ErstelleImportVorschau(kBuch, a);
        QCOMPARE(neu[0].kategorie, QStringLiteral("Bürobedarf"));
        QCOMPARE(neu[0].steuer, 1900);
        QVERIFY(!neu[0].regel.isEmpty());
        QVERIFY(neu[1].kategorie.isEmpty());
    }

    void alteDateiBekommtTabelle()
    {
        neueDatei(false);
        Store().Exec("DROP TABLE IF EXISTS tab_kontoimport");
        Store().Exec("DROP TABLE IF EXISTS tab_importregeln");
        QVERIFY(!Store().TableExists("tab_kontoimport"));
        QVERIFY(!Store().TableExists("tab_importregeln"));
        buchung("BU00000001", "20260001", "2026-01-05", 2, "Stadtwerke Abschlag", "Energie", "35.70", "19.00");
        // The preview of an older file works without the tables.
        QCOMPARE(ErstelleImportVorschau(kBuch, auszug({umsatz({2026, 3, 1}, true, 1000, "A", "B")})).size(), 1);
        QVERIFY(ImportRegelnLaden(kBuch).isEmpty());
        UpgradeColumns();
        QVERIFY(Store().TableExists("tab_kontoimport"));
        QVERIFY(Store().TableExists("tab_importregeln"));
        // The bookings stay, and the new table takes rules.
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen WHERE Buchung_ID='BU00000001'"), 1);
        ImportRegelHinzufuegen(kBuch, regel(TRegelFeld::Name, "A", "Erlöse", 1900));
        UpgradeColumns();
        QCOMPARE(ImportRegelnLaden(kBuch).size(), 1);
        Store().Exec("INSERT INTO tab_kontoimport (Buch_ID, Referenz, Buchung_ID) VALUES ('RB00000001', 'R', 'BU1')");
        // One reference per book.
        QVERIFY_THROWS_EXCEPTION(EStoreError, Store().Exec("INSERT INTO tab_kontoimport (Buch_ID, Referenz, "
                                                           "Buchung_ID) VALUES ('RB00000001', 'R', 'BU2')"));
        Store().Exec("INSERT INTO tab_kontoimport (Buch_ID, Referenz, Buchung_ID) VALUES ('RB00000002', 'R', 'BU3')");
    }

    void kommando()
    {
        // A book with an earlier booking of the electricity supplier.
        buchung("BU00000001", "20250001", "2025-12-05", 2, "Stadtwerke Abschlag", "Energie", "35.70", "19.00");
        // And a rule for the customer's payments, which the command applies too.
        ImportRegelHinzufuegen(kBuch, regel(TRegelFeld::Verwendungszweck, "rechnung 2026", "Erlöse", 1900));
        const QString daten = m_dir->path();
        Store().Close();
        const QString datei = m_dir->filePath("auszug.sta");
        {
            QFile f(datei);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(mt940());
        }
        const QStringList basis = {"kontoauszug", "--buch", "Laden", "--datei", datei, "--daten", daten};

        Run r = cli(basis);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(QString::fromUtf8("[x] 05.01.2026  Einnahme")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QString::fromUtf8("Müller & Söhne Rechnung 2026-017  [Erlöse, 19 %]")),
                 qPrintable(r.out));
        QVERIFY2(r.out.contains("Ausgabe") && r.out.contains("Stadtwerke Abschlag Strom  [Energie, 19 %]"),
                 qPrintable(r.out));
        QVERIFY2(!r.out.contains("Duplikat"), qPrintable(r.out));

        r = cli(basis + QStringList{"--buchen"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("Es wurden 2 Buchungen importiert. (2026: 2)"), qPrintable(r.out));

        r = cli(basis + QStringList{"--buchen"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.count("Duplikat"), 2);
        QVERIFY2(r.out.contains("Es wurden 0 Buchungen importiert."), qPrintable(r.out));

        Store().Open(m_dir->filePath(QStringLiteral("Konvix.dbs")));
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen"), 3);
        Store().Close();

        // An unknown book and a file that is no statement.
        r = cli({"kontoauszug", "--buch", "Fehlt", "--datei", datei, "--daten", daten});
        QCOMPARE(r.code, 1);
        QVERIFY(!r.err.isEmpty());
        const QString kaputt = m_dir->filePath("kaputt.sta");
        {
            QFile f(kaputt);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kein Kontoauszug");
        }
        r = cli({"kontoauszug", "--buch", "Laden", "--datei", kaputt, "--daten", daten});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("kaputt.sta"), qPrintable(r.err));
    }
};

ZB_CORE_TEST_MAIN(TestBankImport)
#include "tst_bankimport.moc"
