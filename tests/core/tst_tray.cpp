// Booking tray store: adding templates from editor data, reading them back
// per book, stored forms, kinds and the data handed back to the editor.

#include "TestMain.h"

#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"
#include "core/tray/Ablage.h"

#include <QTemporaryDir>

using namespace zb;

namespace {
// B and X are two book keys; templates added for one book must never show up when the other book's
// tray is read.
const QString B = QStringLiteral("RB00000001");
const QString X = QStringLiteral("RB00000002");

// editor() builds the editor data handed to the tray. CanAdd is set, and category and receipt are
// fixed, so each test varies only the text, amount, tax and kind index. kindIndex is the editor's
// zero-based choice: index 0 reads back as kind 1 and index 1 is stored as "2".
TAblageBuchungData editor(const QString& text, const QString& betrag, const QString& steuer, int kindIndex)
{
    TAblageBuchungData d;
    d.CanAdd = true;
    d.Buchungstext = text;
    d.Kategorie = QStringLiteral("Raumkosten");
    d.Beleg = QStringLiteral("R-1");
    d.Betrag = betrag;
    d.Steuer = steuer;
    d.Buchungsart = kindIndex;
    return d;
}
} // namespace

class TestTray : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Each test function gets its own database file named after it. Any file left by an earlier
    // run is removed first, so every test starts empty and template keys start again at
    // AL00000001.
    void init()
    {
        const QString path = m_dir.filePath(QStringLiteral("%1.dbs").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        Store().Open(path);
        QVERIFY(CreateTables());
    }
    void cleanup()
    {
        Store().Close();
    }

    void add_storesStorageForms()
    {
        TAblageEintrag stored;
        // The amount " 500,00 " with surrounding spaces and a decimal comma is stored as "500.00".
        // The quotes in the text are stored as typed, and kind index 1 becomes stored kind "2".
        const QString key = AblageHinzufuegen(B, editor("Miete \"Büro\"", " 500,00 ", "0,00", 1), &stored);
        QCOMPARE(key, QStringLiteral("AL00000001"));
        QCOMPARE(stored.Ablage_ID, key);
        const QueryResult r = Store().Query(QStringLiteral("SELECT * FROM tab_ablage"));
        QCOMPARE(r.RecordCount(), 1);
        QCOMPARE(r.Field(0, "Buch_ID"), B);
        QCOMPARE(r.Field(0, "Buchungstext"), QStringLiteral("Miete \"Büro\""));
        QCOMPARE(r.Field(0, "Betrag"), QStringLiteral("500.00"));
        QCOMPARE(r.Field(0, "Steuer"), QStringLiteral("0.00"));
        QCOMPARE(r.Field(0, "Buchungsart"), QStringLiteral("2"));
    }

    void add_sameDataTwice_givesTwoTemplates()
    {
        // Identical data is not merged: each add gets the next key, and the book then lists both
        // templates.
        QCOMPARE(AblageHinzufuegen(B, editor("Miete", "500", "19", 0)), QStringLiteral("AL00000001"));
        QCOMPARE(AblageHinzufuegen(B, editor("Miete", "500", "19", 0)), QStringLiteral("AL00000002"));
        QCOMPARE(LadeAblage(B).size(), 2);
    }

    void add_invalidKind_storesNothing()
    {
        // Indexes -1 and 2 lie outside the two kinds. The add returns an empty key and writes no
        // row.
        QVERIFY(AblageHinzufuegen(B, editor("x", "1", "0", -1)).isEmpty());
        QVERIFY(AblageHinzufuegen(B, editor("x", "1", "0", 2)).isEmpty());
        QCOMPARE(CountRows(QStringLiteral("tab_ablage")), 0);
    }

    void add_unstorableText_storesNothing()
    {
        // The text holds characters the store cannot keep. The add throws EDatabaseError and must
        // leave neither an open transaction nor a partial row behind.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, AblageHinzufuegen(B, editor(QStringLiteral("Łódź"), "1", "0", 0)));
        QVERIFY(!Store().InTransaction());
        QCOMPARE(CountRows(QStringLiteral("tab_ablage")), 0);
    }

    void load_perBookInOrderAdded()
    {
        // A template of book X is added between the two of book B. LadeAblage(B) returns only B's
        // rows, in the order they were added. "1234,5" is stored as "1234.5": the comma becomes a
        // point, but no zero is added.
        AblageHinzufuegen(B, editor("eins", "1,5", "7", 0));
        AblageHinzufuegen(X, editor("fremd", "2", "7", 0));
        AblageHinzufuegen(B, editor("zwei", "1234,5", "19", 1));
        const QList<TAblageEintrag> rows = LadeAblage(B);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].Buchungstext, QStringLiteral("eins"));
        QCOMPARE(rows[0].Buchungsart, 1);
        QCOMPARE(rows[1].Buchungstext, QStringLiteral("zwei"));
        QCOMPARE(rows[1].Buchungsart, 2);
        QCOMPARE(rows[1].Betrag, QStringLiteral("1234.5"));
        QCOMPARE(LadeAblage(X).size(), 1);
        QVERIFY(LadeAblage(QStringLiteral("RB00000009")).isEmpty());
    }

    void handBack_formatsForEditor()
    {
        // Handing back reformats the stored values for the editor. "89,9" comes back as "  89,90",
        // and "19" as "  19,00": two decimals, a decimal comma, and padding on the left to seven
        // characters. An unknown or empty key makes LadeAblageEintrag return false.
        const QString key = AblageHinzufuegen(B, editor("Strom", "89,9", "19", 1));
        TAblageEintrag e;
        QVERIFY(LadeAblageEintrag(key, e));
        const TAblageBuchungData d = AblageAlsBuchungData(e);
        QCOMPARE(d.Buchungstext, QStringLiteral("Strom"));
        QCOMPARE(d.Kategorie, QStringLiteral("Raumkosten"));
        QCOMPARE(d.Beleg, QStringLiteral("R-1"));
        QCOMPARE(d.Betrag, QStringLiteral("  89,90"));
        QCOMPARE(d.Steuer, QStringLiteral("  19,00"));
        QCOMPARE(d.Buchungsart, 2);
        QVERIFY(!LadeAblageEintrag(QStringLiteral("AL00000099"), e));
        QVERIFY(!LadeAblageEintrag(QString(), e));
    }

    // These rows are written straight into the table, bypassing AblageHinzufuegen, so reading must
    // cope with raw values. A kind of "x" reads as 1, and an unreadable amount formats as an empty
    // string. "1234567.891" is rounded to "1234567,89", which is longer than seven characters and
    // so gets no padding.
    void storedValues_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("betrag");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("income") << "1" << "119.00" << 1 << " 119,00";
        QTest::newRow("expense") << "2" << "5" << 2 << "   5,00";
        QTest::newRow("kind not a number") << "x" << "1.5" << 1 << "   1,50";
        QTest::newRow("amount unreadable") << "1" << "abc" << 1 << "";
        QTest::newRow("wide amount") << "2" << "1234567.891" << 2 << "1234567,89";
    }
    void storedValues()
    {
        QFETCH(QString, art);
        QFETCH(QString, betrag);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        Store().Exec(QStringLiteral("INSERT INTO tab_ablage (Ablage_ID, Buch_ID, Betrag, Steuer, Buchungsart) "
                                    "VALUES ('AL00000001', :B, :Betrag, '7', :Art)"),
                     {{"B", B}, {"Betrag", betrag}, {"Art", art}});
        const QList<TAblageEintrag> rows = LadeAblage(B);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].Buchungsart, kind);
        QCOMPARE(AblageZahl(rows[0].Betrag), shown);
    }

    void missingTable()
    {
        // With the table dropped, reading gives an empty list and adding gives an empty key.
        // Neither call throws, unlike the unstorable-text case.
        Store().Exec(QStringLiteral("DROP TABLE tab_ablage"));
        QVERIFY(LadeAblage(B).isEmpty());
        QVERIFY(AblageHinzufuegen(B, editor("x", "1", "0", 0)).isEmpty());
    }
};

ZB_CORE_TEST_MAIN(TestTray)
#include "tst_tray.moc"
