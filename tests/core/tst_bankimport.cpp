// From a bank statement to bookings: the preview (kind, text, proposal from
// an earlier booking, duplicates, "bereits gebucht?", foreign currency), the
// booking of the chosen lines all or nothing with numbers per year, the
// re-import that imports nothing, the table an older file gains, and the
// command kontoauszug as a separate process.

#include "CliRun.h"
#include "TestMain.h"

#include "core/bank/KontoImport.h"
#include "core/bookings/BookingStore.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zb;

namespace {

const QString kBuch = QStringLiteral("RB00000001");

TKontoumsatz umsatz(const QDate& datum, bool gutschrift, qint64 cent, const QString& name, const QString& zweck,
                    const QString& waehrung = QStringLiteral("EUR"))
{
    TKontoumsatz u;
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

    void alteDateiBekommtTabelle()
    {
        neueDatei(false);
        Store().Exec("DROP TABLE IF EXISTS tab_kontoimport");
        QVERIFY(!Store().TableExists("tab_kontoimport"));
        // The preview of an older file works without the table.
        QCOMPARE(ErstelleImportVorschau(kBuch, auszug({umsatz({2026, 3, 1}, true, 1000, "A", "B")})).size(), 1);
        UpgradeColumns();
        QVERIFY(Store().TableExists("tab_kontoimport"));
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
        QVERIFY2(r.out.contains(QString::fromUtf8("Müller & Söhne Rechnung 2026-017")), qPrintable(r.out));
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
