// The readable view of an electronic invoice: lines break across pages with
// the table heading repeated and nothing drawn into the bottom margin,
// long texts wrap instead of running over the next column, and the
// warnings stand on the first page.

#include "TestMain.h"

#include "core/einvoice/ERechnung.h"
#include "render/einvoice/ERechnungAnsicht.h"

#include <QGuiApplication>

using namespace zb;

namespace {

// Checks the page layout that ERechnungSeiten produces for an electronic invoice. rechnung builds
// an invoice with a chosen number of lines, and each test renders it into a TReportDocument. texte
// reduces a page to its text operations in drawing order, so the checks can find headings, page
// numbers, wrapped pieces and their x and y positions. Each test builds its own document and
// shares no state with the others; main sets up the GUI application and the program globals before
// the test object runs.
TERechnung rechnung(int zeilen, const QString& bezeichnung)
{
    TERechnung r;
    r.Nummer = QStringLiteral("RE-9");
    r.Rechnungsdatum = QDate(2026, 11, 30);
    r.Verkaeufer.Name = QStringLiteral("Muster GmbH");
    r.Kaeufer.Name = QStringLiteral("Handel Meier");
    // Every line is worth 1000 net cents, so the totals grow with the line count: 120 lines give
    // 120000 cents, which appears as "1.200,00 €".
    for (int i = 1; i <= zeilen; ++i) {
        TERechnungPosition p;
        p.Nummer = QString::number(i);
        p.Bezeichnung = bezeichnung.arg(i);
        p.Menge = {1, 0};
        p.Einheit = QStringLiteral("H87");
        p.Einzelpreis = {1000, 2};
        p.NettoCents = 1000;
        r.Positionen << p;
    }
    r.SummePositionenCents = r.NettoCents = 1000LL * zeilen;
    r.BruttoCents = r.ZahlbetragCents = 1000LL * zeilen;
    return r;
}

// Collects only the text operations, in the order they were recorded, so the tests can check both
// whether a text is present and where it stands relative to others.
QStringList texte(const TReportPage& page)
{
    QStringList out;
    for (const TReportOp& op : page.ops)
        if (op.kind == TReportOp::Text)
            out << op.text;
    return out;
}

} // namespace

class TestEInvoiceView : public QObject {
    Q_OBJECT

private slots:
    void linesBreakAcrossPages()
    {
        // 120 lines are enough to force at least three pages, so the checks below cover the first
        // page, middle pages and the last page.
        const TReportDocument doc = ERechnungSeiten(rechnung(120, QStringLiteral("Posten Nummer %1")), {});
        QVERIFY(doc.pages.size() >= 3);
        QStringList alle;
        for (size_t i = 0; i < doc.pages.size(); ++i) {
            const TReportPage& page = doc.pages[i];
            const QStringList t = texte(page);
            alle << t;
            // Each page carries its 1-based number as "Seite n"; a page that lacks its own number
            // fails and reports its 0-based index.
            QVERIFY2(t.contains(QStringLiteral("Seite %1").arg(i + 1)), qPrintable(QString::number(i)));
            // Every page that carries lines starts them under the heading.
            const bool hatPosten = std::any_of(t.begin(), t.end(), [](const QString& s) {
                return s.startsWith(QLatin1String("Posten Nummer"));
            });
            if (hatPosten)
                QVERIFY2(t.contains(QStringLiteral("Bezeichnung")), qPrintable(QString::number(i)));
            // Only the footer may lie in the bottom 2000 units: every other text must start above
            // height - 2000, so no line runs into the margin before the break.
            for (const TReportOp& op : page.ops)
                if (op.kind == TReportOp::Text && !op.text.startsWith(QLatin1String("Seite ")))
                    QVERIFY2(op.y < page.size.height() - 2000, qPrintable(op.text));
        }
        // Each line text must appear exactly once across all pages, so a page break neither drops
        // a line nor repeats one.
        for (int i = 1; i <= 120; ++i)
            QCOMPARE(alle.count(QStringLiteral("Posten Nummer %1").arg(i)), 1);
        // Sum of the lines, net, gross and amount due, each once.
        QCOMPARE(alle.count(QStringLiteral("1.200,00 €")), 4);
    }

    void longDescriptionWraps()
    {
        const QString lang = QStringLiteral("Wartung der Heizungsanlage im Erdgeschoss einschließlich Austausch "
                                            "der Dichtungen und Prüfung des Ausdehnungsgefäßes %1");
        const TReportDocument doc = ERechnungSeiten(rechnung(1, lang), {});
        const QStringList t = texte(doc.pages.front());
        // The whole description must not appear as a single text, which shows that it was split.
        QVERIFY(!t.contains(lang.arg(1)));
        // The pieces, in order, give the whole text again.
        QStringList teile;
        // Keeps only the pieces longer than three characters that occur in the description, which
        // leaves out short cells such as the line number.
        for (const QString& s : t)
            if (s.size() > 3 && lang.arg(1).contains(s))
                teile << s;
        QVERIFY(teile.size() >= 2);
        // Joining the pieces with single spaces must give the text back, so the wrap breaks only
        // at spaces and loses no word.
        QCOMPARE(teile.join(QLatin1Char(' ')), lang.arg(1));
    }

    // A long street of the seller wraps before the buyer's column.
    void longAddressStaysInItsColumn()
    {
        TERechnung r = rechnung(1, QStringLiteral("Posten %1"));
        r.Verkaeufer.Anschrift.Strasse = QStringLiteral("Gewerbegebiet Nord, Halle 7, Eingang über den Hof hinter der "
                                                        "Spedition, Tor 3, zweites Obergeschoss");
        const TReportDocument doc = ERechnungSeiten(r, {});
        const TReportPage& page = doc.pages.front();
        int kaeuferX = -1;
        for (const TReportOp& op : page.ops)
            if (op.kind == TReportOp::Text && op.text == QStringLiteral("Käufer"))
                kaeuferX = op.x;
        // The "Käufer" heading marks where the buyer's column starts; if it is not found, the
        // position checks below have no reference.
        QVERIFY(kaeuferX > 0);
        QStringList teile;
        for (const TReportOp& op : page.ops) {
            // Pieces shorter than four characters are skipped so that short texts that happen to
            // occur in the street are not mistaken for parts of it.
            if (op.kind != TReportOp::Text || !r.Verkaeufer.Anschrift.Strasse.contains(op.text) || op.text.size() < 4)
                continue;
            teile << op.text;
            // Every piece of the seller's street must start left of the buyer's column.
            QVERIFY2(op.x < kaeuferX, qPrintable(op.text));
        }
        QVERIFY(teile.size() >= 2);
        QCOMPARE(teile.join(QLatin1Char(' ')), r.Verkaeufer.Anschrift.Strasse);
    }

    void warningsOnFirstPage()
    {
        // The second argument carries the warnings; a single warning is enough to make the notice
        // and its bullet appear.
        const TReportDocument doc = ERechnungSeiten(rechnung(120, QStringLiteral("Posten %1")),
                                                    {TERechnungWarnung{QStringLiteral("Summe der Positionen stimmt nicht")}});
        const QStringList erste = texte(doc.pages.front());
        QVERIFY(erste.contains(QStringLiteral("Achtung: Die Beträge der Rechnung stimmen nicht überein")));
        QVERIFY(erste.contains(QStringLiteral("• Summe der Positionen stimmt nicht")));
        // Right below the title, before the parties.
        const qsizetype achtung = erste.indexOf(QStringLiteral("Achtung: Die Beträge der Rechnung stimmen nicht überein"));
        // Indexes in drawing order stand for the vertical order here: the title comes before the
        // notice, and the notice before the seller's block.
        QVERIFY(erste.indexOf(QStringLiteral("Rechnung")) < achtung);
        QVERIFY(achtung < erste.indexOf(QStringLiteral("Verkäufer")));
    }
};

int main(int argc, char** argv)
{
    PrivateHome home;
    QGuiApplication app(argc, argv);
    // Globals are reset after the application exists, so the views see a fresh program state.
    ResetProgramGlobals();
    TestEInvoiceView tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_einvoiceview.moc"
