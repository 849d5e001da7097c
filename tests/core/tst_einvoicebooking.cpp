// From a read electronic invoice to the bookings the booking page offers
// (kind, text, receipt, gross and rate per tax rate, the editor's limits),
// the copy of the invoice file in the book folder under a name of our own,
// and storing the bookings with the copy attached, all or nothing.

#include "TestMain.h"

#include "core/bookings/BookingStore.h"
#include "core/documents/BuchungDokument.h"
#include "core/einvoice/ERechnungBuchung.h"
#include "core/masterdata/Firmen.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

using namespace zb;

namespace {

// Builds the base invoice for every test, with one tax row per (basis cents, rate in hundredths of
// a percent) pair. Tax is basis × rate / 10000 in integer cents, so {10000, 1900} gives 1900 tax
// and 11900 gross, and {5000, 700} gives 350 tax and 5350 gross. Gross and amount due are both the
// sum of basis plus tax over all rows.
TERechnung rechnung(const QList<QPair<qint64, qint64>>& steuern)
{
    TERechnung r;
    r.Nummer = QStringLiteral("RE-2026-17");
    r.Typcode = QStringLiteral("380");
    r.Rechnungsdatum = QDate(2026, 11, 30);
    r.Verkaeufer.Name = QStringLiteral("Muster GmbH");
    r.Verkaeufer.UStId = QStringLiteral("DE123456789");
    r.Kaeufer.Name = QStringLiteral("Kunde AG");
    r.Kaeufer.UStId = QStringLiteral("DE987654321");
    qint64 brutto = 0;
    for (const auto& [basis, satz] : steuern) {
        TERechnungSteuer s;
        s.Kategorie = QStringLiteral("S");
        s.Satz = TRate{satz};
        s.BasisCents = basis;
        s.SteuerCents = basis * s.Satz.Hundertstel / 10000;
        r.Steuern << s;
        brutto += s.BasisCents + s.SteuerCents;
    }
    r.BruttoCents = brutto;
    r.ZahlbetragCents = brutto;
    return r;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An unreadable file yields a marker rather than empty bytes, so a failed comparison shows
    // plainly that the file was absent.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // The parent folders ("in/", "E-Rechnungen/") do not exist in a fresh temporary folder, so
    // they are created before writing.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

using TAenderung = std::function<void(TERechnung&)>;
// Registers the mutator type so a lambda can be passed through a QTest data column and fetched
// with QFETCH.
Q_DECLARE_METATYPE(TAenderung)

class TestEInvoiceBooking : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Opens a database inside the temporary folder, creates the schema and inserts book BU1, which
    // the storing tests and the VAT id lookup refer to by that id.
    void openStore()
    {
        Store().Open(m_dir->filePath(QStringLiteral("t.dbs")));
        QVERIFY(CreateTables());
        Store().Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID, Unternehmen_ID, Finanzamt_ID, Bezeichnung, "
                                    "Startjahr, Beschreibung) VALUES ('BU1', '', '', 'Handel', '2024', '')"));
    }

private slots:
    void init()
    {
        ResetProgramGlobals();
        // Each test function gets its own empty folder, so the per-date copy counters in ablegen
        // start at 1 and no copies carry over.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup()
    {
        // The store is closed before the folder is deleted, because its database file lies inside
        // that folder.
        if (Store().IsOpen())
            Store().Close();
        m_dir.reset();
    }

    // Each row changes the base invoice from vorschlag (one row at 19 % on 100.00) and lists the
    // VAT ids taken as the book's own. It then gives the expected bookings, their shared text and
    // receipt, and the problem messages.
    void vorschlag_data()
    {
        QTest::addColumn<TAenderung>("aendern");
        QTest::addColumn<QStringList>("eigene");
        // Per booking: kind (1 income, 2 expense), gross cents, rate.
        QTest::addColumn<QList<int>>("arten");
        QTest::addColumn<QList<qint64>>("brutto");
        QTest::addColumn<QList<qint64>>("saetze");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("beleg");
        QTest::addColumn<QStringList>("probleme");

        const TAenderung nichts = [](TERechnung&) {};
        const QString text = QStringLiteral("Muster GmbH, Rechnung RE-2026-17");
        QTest::newRow("one rate: expense") << nichts << QStringList() << QList<int>{2} << QList<qint64>{11900}
                                           << QList<qint64>{1900} << text << "RE-2026-17" << QStringList();
        QTest::newRow("two rates: one booking each")
            << TAenderung([](TERechnung& r) { r = rechnung({{10000, 1900}, {5000, 700}}); }) << QStringList()
            << QList<int>{2, 2} << QList<qint64>{11900, 5350} << QList<qint64>{1900, 700} << text << "RE-2026-17"
            << QStringList();
        // Type code 381 marks a credit note, which turns a received expense into income and
        // changes the word in the text.
        QTest::newRow("credit note received: income")
            << TAenderung([](TERechnung& r) { r.Typcode = QStringLiteral("381"); }) << QStringList() << QList<int>{1}
            << QList<qint64>{11900} << QList<qint64>{1900} << "Muster GmbH, Gutschrift RE-2026-17" << "RE-2026-17"
            << QStringList();
        // The credit-note syntax alone has the same effect as type code 381.
        QTest::newRow("credit note syntax received: income")
            << TAenderung([](TERechnung& r) { r.Syntax = TERechnungSyntax::UblCreditNote; }) << QStringList()
            << QList<int>{1} << QList<qint64>{11900} << QList<qint64>{1900} << "Muster GmbH, Gutschrift RE-2026-17"
            << "RE-2026-17" << QStringList();
        // The own id matches the seller's DE123456789 despite lower case and dots, so the
        // comparison normalises ids. The booking becomes income and names the buyer instead of the
        // seller.
        QTest::newRow("own VAT id as seller: income, buyer named")
            << nichts << QStringList{QStringLiteral("de 123.456.789")} << QList<int>{1} << QList<qint64>{11900}
            << QList<qint64>{1900} << "Kunde AG, Rechnung RE-2026-17" << "RE-2026-17" << QStringList();
        QTest::newRow("own VAT id as buyer: still expense")
            << nichts << QStringList{QStringLiteral("DE987654321")} << QList<int>{2} << QList<qint64>{11900}
            << QList<qint64>{1900} << text << "RE-2026-17" << QStringList();
        // An own credit note flips twice: the seller is us and the document is a credit note, so
        // it stays an expense.
        QTest::newRow("own credit note: expense")
            << TAenderung([](TERechnung& r) { r.Typcode = QStringLiteral("381"); })
            << QStringList{QStringLiteral("DE123456789")} << QList<int>{2} << QList<qint64>{11900}
            << QList<qint64>{1900} << "Kunde AG, Gutschrift RE-2026-17" << "RE-2026-17" << QStringList();
        // Basis -2000 at 7 % gives tax -140, gross -2140. That row is booked as income with the
        // positive amount 2140.
        QTest::newRow("negative rate row books the other way")
            << TAenderung([](TERechnung& r) { r = rechnung({{10000, 1900}, {-2000, 700}}); }) << QStringList()
            << QList<int>{2, 1} << QList<qint64>{11900, 2140} << QList<qint64>{1900, 700} << text << "RE-2026-17"
            << QStringList();
        QTest::newRow("zero rate row left out")
            << TAenderung([](TERechnung& r) { r = rechnung({{10000, 1900}, {0, 700}}); }) << QStringList()
            << QList<int>{2} << QList<qint64>{11900} << QList<qint64>{1900} << text << "RE-2026-17" << QStringList();
        // Only BruttoCents is changed to 4200, while the amount due stays at 11900. The expected
        // 4200 shows that the fallback booking takes the gross, at rate 0.
        QTest::newRow("no breakdown: gross at 0 %")
            << TAenderung([](TERechnung& r) { r.Steuern.clear(); r.BruttoCents = 4200; }) << QStringList()
            << QList<int>{2} << QList<qint64>{4200} << QList<qint64>{0} << text << "RE-2026-17" << QStringList();
        const QString langerName = QString(120, QLatin1Char('N'));
        // 79 name characters plus ", Rechnung RE-2026-17" (21 characters) make exactly 100, so the
        // name is shortened and the number kept whole.
        QTest::newRow("long seller name cut, number kept")
            << TAenderung([langerName](TERechnung& r) { r.Verkaeufer.Name = langerName; }) << QStringList()
            << QList<int>{2} << QList<qint64>{11900} << QList<qint64>{1900}
            << QString(79, QLatin1Char('N')) + QStringLiteral(", Rechnung RE-2026-17") << "RE-2026-17"
            << QStringList();
        const QString langeNummer = QStringLiteral("A") + QString(109, QLatin1Char('7'));
        // With a 110-character number the seller name is left out entirely. The text is "Rechnung
        // " plus the number, cut to 100, and the receipt is the first 30 characters of the number.
        QTest::newRow("long number cut to both limits")
            << TAenderung([langeNummer](TERechnung& r) { r.Nummer = langeNummer; }) << QStringList() << QList<int>{2}
            << QList<qint64>{11900} << QList<qint64>{1900} << (QStringLiteral("Rechnung ") + langeNummer).left(100)
            << langeNummer.left(30) << QStringList();
        // The booking is still offered with the character in its text; only the problem list
        // refuses it.
        QTest::newRow("character the store cannot keep: refused as the editor does")
            << TAenderung([](TERechnung& r) { r.Verkaeufer.Name = QStringLiteral("Łódź Sp. z o.o."); })
            << QStringList() << QList<int>{2} << QList<qint64>{11900} << QList<qint64>{1900}
            << "Łódź Sp. z o.o., Rechnung RE-2026-17" << "RE-2026-17"
            << QStringList{QStringLiteral("Der Buchungstext enthält das Zeichen \"Ł\", das nicht gespeichert werden kann!")};
        // Rate 10000000 hundredths means 100000.00 %. Tax is 100 × 10000000 / 10000 = 100000, so
        // gross is 100100.
        QTest::newRow("rate beyond the editor's field: refused")
            << TAenderung([](TERechnung& r) { r = rechnung({{100, 10000000}}); }) << QStringList() << QList<int>{2}
            << QList<qint64>{100100} << QList<qint64>{10000000} << text << "RE-2026-17"
            << QStringList{QStringLiteral("Die MwSt ist zu hoch (höchstens 99999,00 %)!")};
    }
    void vorschlag()
    {
        QFETCH(TAenderung, aendern);
        QFETCH(QStringList, eigene);
        QFETCH(QList<int>, arten);
        QFETCH(QList<qint64>, brutto);
        QFETCH(QList<qint64>, saetze);
        QFETCH(QString, text);
        QFETCH(QString, beleg);
        QFETCH(QStringList, probleme);

        // Every row starts from the same one-rate invoice, and the row's lambda then changes or
        // replaces it.
        TERechnung r = rechnung({{10000, 1900}});
        aendern(r);
        const TERechnungVorschlag v = ERechnungBuchungen(r, eigene);
        QCOMPARE(v.Buchungen.size(), arten.size());
        for (int i = 0; i < arten.size(); ++i) {
            const TBuchungWerte& w = v.Buchungen.at(i);
            QCOMPARE(w.buchungsart, arten.at(i));
            QCOMPARE(w.betrag, brutto.at(i));
            QCOMPARE(w.steuer, saetze.at(i));
            // The booking date is the invoice date, whatever the row changed.
            QCOMPARE(w.datum, QDate(2026, 11, 30));
            QCOMPARE(w.buchungstext, text);
            QCOMPARE(w.beleg, beleg);
            QVERIFY(w.buchungstext.size() <= kMaxBuchungstext);
            QVERIFY(w.beleg.size() <= kMaxBeleg);
            // The proposal never fills in a category.
            QVERIFY(w.kategorie.isEmpty());
        }
        QCOMPARE(v.Probleme, probleme);
    }

    void ablegen()
    {
        // The book folder path ends in a separator, and the copies land in its "E-Rechnungen"
        // subfolder.
        const QString buch = m_dir->filePath(QStringLiteral("Dokumente/Handel/"));
        QDir().mkpath(buch);
        // The name inside or of the source never reaches the folder.
        const QString xml = m_dir->filePath(QStringLiteral("in/..rechnung von Muster.xml"));
        writeFile(xml, "<Invoice/>");
        // The extension says nothing about the kind. This file is named .bin but starts with a PDF
        // header, and its copy must end in .pdf.
        const QString pdf = m_dir->filePath(QStringLiteral("in/scan.bin"));
        writeFile(pdf, "%PDF-1.7\n%...");
        // An XML invoice whose note mentions a PDF header stays XML.
        const QString notiz = m_dir->filePath(QStringLiteral("in/notiz.pdf"));
        writeFile(notiz, "  <Invoice><Note>%PDF-1.4</Note></Invoice>");

        // Copying the same source twice for one date gives two copies numbered 1 and 2. The
        // returned name is relative to the book folder and uses a backslash separator.
        const QString a = ERechnungAblegen(buch, xml, QDate(2026, 11, 30));
        const QString b = ERechnungAblegen(buch, xml, QDate(2026, 11, 30));
        // With no date the name still carries a counter, starting at 1 for PDFs.
        const QString c = ERechnungAblegen(buch, pdf, QDate());
        QCOMPARE(a, QStringLiteral("E-Rechnungen\\E-Rechnung_20261130_1.xml"));
        QCOMPARE(b, QStringLiteral("E-Rechnungen\\E-Rechnung_20261130_2.xml"));
        QVERIFY2(c.endsWith(QLatin1String("_1.pdf")), qPrintable(c));
        // The counter for a date goes on across kinds and sources: after copies 1 and 2 of that
        // date, this one is 3.
        QVERIFY2(ERechnungAblegen(buch, notiz, QDate(2026, 11, 30)).endsWith(QLatin1String("_3.xml")),
                 "an XML file became a PDF");
        // DokumentPfad turns the relative name back into a path under the book folder, so the
        // copied bytes can be compared with the source.
        QCOMPARE(readAll(DokumentPfad(buch, a)), QByteArray("<Invoice/>"));
        QCOMPARE(readAll(DokumentPfad(buch, c)), QByteArray("%PDF-1.7\n%..."));

        // A name taken in another letter case counts as taken.
        writeFile(buch + QStringLiteral("E-Rechnungen/e-rechnung_20261201_1.XML"), "x");
        // The existing "e-rechnung_20261201_1.XML" differs only in letter case, yet the next free
        // number is 2.
        QCOMPARE(ERechnungAblegen(buch, xml, QDate(2026, 12, 1)),
                 QStringLiteral("E-Rechnungen\\E-Rechnung_20261201_2.xml"));

        try {
            // A missing source throws rather than returning an empty name. The message names only
            // the file, not its folder.
            ERechnungAblegen(buch, m_dir->filePath(QStringLiteral("in/fehlt.xml")), QDate());
            QFAIL("a missing file was copied");
        } catch (const EStoreError& e) {
            QCOMPARE(e.Fault(), TStoreFault::FileError);
            QVERIFY2(e.Text().startsWith(QLatin1String("Die Datei \"fehlt.xml\" konnte nicht gelesen werden.")),
                     qPrintable(e.Text()));
        }
    }

    void speichernMitDokument()
    {
        openStore();
        const QString buch = m_dir->filePath(QStringLiteral("Dokumente/Handel/"));
        const QString quelle = m_dir->filePath(QStringLiteral("r.xml"));
        writeFile(quelle, "<Invoice>zwei Sätze</Invoice>");
        // Two tax rows give two bookings, 119.00 and 53.50, both expenses.
        const TERechnungVorschlag v = ERechnungBuchungen(rechnung({{10000, 1900}, {5000, 700}}), {});
        const TERechnungGespeichert g = ERechnungBuchungenSpeichern(QStringLiteral("BU1"), v.Buchungen, buch, quelle);
        QCOMPARE(g.BuchungIds.size(), 2);
        // Betrag is compared as text, so sorting casts it to a number. Sorted as text, "53.50"
        // would come before "119.00" in descending order.
        const QueryResult rows = Store().Query(
            QStringLiteral("SELECT Buchung_ID, Betrag, Steuer, Buchungsart, Dokument, Datum FROM tab_buchungen "
                           "WHERE Buch_ID='BU1' ORDER BY CAST(Betrag AS REAL) DESC"));
        QCOMPARE(rows.RecordCount(), 2);
        QCOMPARE(rows.Field(0, QStringLiteral("Betrag")), QStringLiteral("119.00"));
        QCOMPARE(rows.Field(1, QStringLiteral("Betrag")), QStringLiteral("53.50"));
        for (int i = 0; i < 2; ++i) {
            // All bookings from one invoice point to the same single copy.
            QCOMPARE(rows.Field(i, QStringLiteral("Dokument")), g.Dokument);
            QCOMPARE(rows.Field(i, QStringLiteral("Buchungsart")), QStringLiteral("2"));
            // Only the date prefix is compared, so any time part after it does not matter.
            QVERIFY(rows.Field(i, QStringLiteral("Datum")).startsWith(QLatin1String("2026-11-30")));
        }
        QCOMPARE(readAll(DokumentPfad(buch, g.Dokument)), QByteArray("<Invoice>zwei Sätze</Invoice>"));
    }

    void speichernAllesOderNichts()
    {
        openStore();
        const QString buch = m_dir->filePath(QStringLiteral("Dokumente/Handel/"));
        const QString quelle = m_dir->filePath(QStringLiteral("r.xml"));
        writeFile(quelle, "<Invoice/>");
        // Storing has to fail in two ways: a value check on one booking, and a database error
        // during writing.
        QList<TBuchungWerte> buchungen = ERechnungBuchungen(rechnung({{10000, 1900}, {5000, 700}}), {}).Buchungen;
        // The second booking cannot be stored: neither is, and no copy stays.
        buchungen[1].buchungstext = QStringLiteral("Ł");
        QVERIFY_THROWS_EXCEPTION(EStoreError, ERechnungBuchungenSpeichern(QStringLiteral("BU1"), buchungen, buch, quelle));
        // A fresh list is taken, so only the dropped table makes this second attempt fail.
        buchungen = ERechnungBuchungen(rechnung({{10000, 1900}, {5000, 700}}), {}).Buchungen;
        Store().Exec(QStringLiteral("DROP TABLE tab_buchungen"));
        QVERIFY_THROWS_EXCEPTION(EStoreError, ERechnungBuchungenSpeichern(QStringLiteral("BU1"), buchungen, buch, quelle));
        // After both failures no copy of the invoice is left in the folder.
        QCOMPARE(QDir(buch + QStringLiteral("E-Rechnungen")).entryList(QDir::Files), QStringList());
    }

    void eigeneUStIdAusStammdaten()
    {
        openStore();
        // A book without company data has no own VAT ids.
        QCOMPARE(EigeneUStIds(QStringLiteral("BU1")), QStringList());
        TFirmaRecord firma;
        firma.Name = QStringLiteral("Handel Meier");
        firma.UStIdNr = QStringLiteral("DE 123 456 789");
        QVERIFY(!SaveFirma(QStringLiteral("BU1"), TFirmaTyp::ftUnternehmen, QString(), firma).isEmpty());
        const QStringList eigene = EigeneUStIds(QStringLiteral("BU1"));
        // The id comes back exactly as saved, spaces included. Matching it with the seller's
        // DE123456789 therefore depends on the normalisation also seen in vorschlag.
        QCOMPARE(eigene, QStringList{QStringLiteral("DE 123 456 789")});
        QVERIFY(ERechnungBuchungen(rechnung({{10000, 1900}}), eigene).Eigene);
    }
};

ZB_CORE_TEST_MAIN(TestEInvoiceBooking)
#include "tst_einvoicebooking.moc"
