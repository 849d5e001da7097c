// The three income-surplus statements as recorded drawing: texts, fonts and
// positions, page breaks and footers, period ends, category grouping and
// sorting, exact cent sums, and one PDF written and read back.

#include "TestMain.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "core/bookings/BookingQuery.h"
#include "core/charts/Jahresauswertung.h"
#include "core/csv/CsvBuchungen.h"
#include "core/maintenance/SteuerRechnung.h"
#include "core/money/Buchungswerte.h"
#include "core/money/Money.h"
#include "core/reports/ReportDaten.h"
#include "core/summary/Gewinnermittlung.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "render/reports/ReportArten.h"
#include "render/reports/ReportBuilder.h"
#include "render/reports/ReportCanvas.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zb;

namespace {

// Tests the income-surplus statements, the tax form and their PDF output against a real SQLite
// store. init opens a fresh database file for each test function and adds two books. insert writes
// Bu rows into tab_buchungen, and build turns the bookings of kBuch into a model with
// BaueReportModell and then into drawn pages with BuildReport. The helpers describe, texts, from,
// noY and dump flatten the recorded drawing operations into strings, so whole layouts compare with
// QCOMPARE; th and textWidth measure with the same canvas class the builder uses, so expected
// positions follow the fonts. Other tests check that the model, the booking list, the tax
// calculator, the year summary and the charts agree on the same bookings.
const QString kBuch = QStringLiteral("RB00000001");
// A second book whose bookings must never show up in a statement of kBuch; the tests put bookings
// here only to prove that they are left out.
const QString kAnderes = QStringLiteral("RB00000002");

// One booking as insert writes it. Every value stays in its stored text form, so a test can store
// amounts, rates, dates and kinds that the program cannot read. In these tests kind 1 lands in the
// income sections and kind 2 in the expense sections.
struct Bu {
    QString datum;            // "yyyy-MM-dd"
    QString text;
    QVariant kategorie;       // null: no category at all
    QString betrag;           // stored form
    QString steuer;           // stored rate
    int art = 1;
    QString buch = kBuch;
};
using Bus = QList<Bu>;

// init resets the counter, so booking IDs, numbers and receipts start again at 1 in every test
// function.
int g_n = 0;   // bookings inserted into the current test's database

// Writes each row with a running ID, number and receipt taken from g_n, and with Storno 0. The
// counter carries on across calls within one test, so several inserts never produce the same ID
// twice.
void insert(const Bus& rows)
{
    int& n = g_n;
    for (const Bu& b : rows) {
        // The counter is raised before use, so the first booking gets n = 1: ID "BU00000001",
        // receipt "R-1", and a number made of the date's year followed by "0001".
        ++n;
        Store().Exec(QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, "
                                    "Kategorie, Beleg, Betrag, Steuer, Buchungsart, Storno) VALUES (:Id, :Buch, "
                                    ":Nr, :Datum, :Text, :Kat, :Beleg, :Betrag, :Steuer, :Art, 0)"),
                     {{"Id", QStringLiteral("BU%1").arg(n, 8, 10, QLatin1Char('0'))},
                      {"Buch", b.buch},
                      {"Nr", b.datum.left(4) + QStringLiteral("%1").arg(n % 10000, 4, 10, QLatin1Char('0'))},
                      {"Datum", b.datum},
                      {"Text", b.text},
                      {"Kat", b.kategorie},
                      {"Beleg", QStringLiteral("R-%1").arg(n)},
                      {"Betrag", b.betrag},
                      {"Steuer", b.steuer},
                      {"Art", b.art}});
    }
}

// Each call reads the store afresh through BaueReportModell, so the result reflects every booking
// inserted so far. The defaults cover one whole year without sorting and without company lines.
TReportDocument build(TReportMode mode, bool steuer, const QDate& von = QDate(2024, 1, 1),
                      const QDate& bis = QDate(2024, 12, 31), bool sortieren = false, const QStringList& firma = {})
{
    TReportRequest r;
    r.mode = mode;
    r.von = von;
    r.bis = bis;
    r.steuer = steuer;
    r.sortieren = sortieren;
    r.firma = firma;
    return BuildReport(BaueReportModell(Store(), kBuch, r), r);
}

// One text as drawn: "x y L|R size[b] text", easy to compare and to read.
QString describe(const TReportOp& op)
{
    // For example, describe(2000, 2000, false, 14, true, "Titel") gives "2000 2000 L 14b Titel";
    // the bold flag sticks to the size, so the text always starts at the fifth space-separated
    // field.
    return QStringLiteral("%1 %2 %3 %4%5 %6")
        .arg(op.x)
        .arg(op.y)
        .arg(op.align == TReportAlign::Right ? QStringLiteral("R") : QStringLiteral("L"))
        .arg(op.font.pointSize)
        .arg(op.font.bold ? QStringLiteral("b") : QString())
        .arg(op.text);
}

// Builds an expected line through the same formatting as a recorded op, so both sides of a
// comparison stay in step if the format changes.
QString describe(int x, int y, bool right, int pt, bool bold, const QString& text)
{
    TReportOp op;
    op.x = x;
    op.y = y;
    op.align = right ? TReportAlign::Right : TReportAlign::Left;
    op.font.pointSize = pt;
    op.font.bold = bold;
    op.text = text;
    return describe(op);
}

// Texts of a page, in drawing order, without the footer.
QStringList texts(const TReportPage& page, bool withPosition = true)
{
    // Dropping every text that starts with "Seite " keeps page numbers out of the expected lists;
    // a body text starting with those letters would be dropped as well.
    QStringList out;
    for (const TReportOp& op : page.ops)
        if (op.kind == TReportOp::Text && !op.text.startsWith(QLatin1String("Seite ")))
            out << (withPosition ? describe(op) : op.text);
    return out;
}

// Without positions, and over all pages in order, this suits lookups such as "the text after a
// label", which a page break does not affect.
QStringList allTexts(const TReportDocument& doc)
{
    QStringList out;
    for (const TReportPage& p : doc.pages)
        out << texts(p, false);
    return out;
}

// The text of a described op.
QString textOf(const QString& described)
{
    // Takes the fifth space-separated field and everything after it, so spaces inside the text
    // survive, e.g. "Einnahmen Januar 2024   Brutto:".
    return described.section(QLatin1Char(' '), 4);
}

// The described texts from the first one showing start on.
QStringList from(const QStringList& list, const QString& start)
{
    // Matches on the text alone, so the first op with that text sets the start; if none matches,
    // the empty result makes the caller's comparison fail.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (textOf(list[i]) == start)
            return list.mid(i);
    return {};
}

// The described texts without their y.
QStringList noY(QStringList list)
{
    for (QString& s : list)
        s = s.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" 0 ") + s.section(QLatin1Char(' '), 2);
    return list;
}

// Returns the first matching op, scanning page by page in drawing order. The pointer points into
// doc.pages and stays valid only while doc lives unchanged; pageIndex is written only on a match.
const TReportOp* findText(const TReportDocument& doc, const QString& text, int* pageIndex = nullptr)
{
    for (size_t p = 0; p < doc.pages.size(); ++p)
        for (const TReportOp& op : doc.pages[p].ops)
            if (op.kind == TReportOp::Text && op.text == text) {
                if (pageIndex)
                    *pageIndex = int(p);
                return &op;
            }
    return nullptr;
}

// Text heights of the faces the statements use, measured as the builder
// measures them.
int th(double pt, bool bold = false)
{
    // A throwaway portrait canvas is enough: SetFont comes before TH so the measured face is the
    // one asked for.
    TReportDocument scratch;
    TReportCanvas c(scratch, QSize(21000, 29700), false, false);
    c.SetFont(pt, bold);
    return c.TH(pt);
}

// Same approach as th; the widths feed both expected column positions and the overlap checks.
int textWidth(double pt, bool bold, const QString& text)
{
    TReportDocument scratch;
    TReportCanvas c(scratch, QSize(21000, 29700), false, false);
    c.SetFont(pt, bold);
    return c.TextWidth(text);
}

// Every operation of a page with all its properties, one line each.
QStringList dump(const TReportPage& page)
{
    // The first line records the page size and orientation; each further line lists every field of
    // one op, including font family, colour, pen width, outline and fill ("-" when no fill is
    // set), so any difference between two builds shows up.
    QStringList out{QStringLiteral("page %1x%2 %3").arg(page.size.width()).arg(page.size.height()).arg(page.landscape)};
    for (const TReportOp& op : page.ops)
        out << QStringLiteral("%1 %2,%3 %4,%5 [%6] %7 %8%9 %10 %11 w%12 o%13 f%14")
                   .arg(int(op.kind))
                   .arg(op.x)
                   .arg(op.y)
                   .arg(op.x2)
                   .arg(op.y2)
                   .arg(op.text, op.font.family)
                   .arg(op.font.pointSize)
                   .arg(op.font.bold ? QStringLiteral("b") : QString())
                   .arg(int(op.align))
                   .arg(op.color.name(QColor::HexArgb))
                   .arg(op.penWidth)
                   .arg(op.outline)
                   .arg(op.fill.isValid() ? op.fill.name(QColor::HexArgb) : QStringLiteral("-"));
    return out;
}

QString euro(const char* amount)
{
    // Appends the currency sign with one space, in the same form as the amounts the statements
    // print.
    return QString::fromUtf8(amount) + QStringLiteral(" €");
}

// The period line expected under the header for build's default range.
const QString kZeitraum2024 = QStringLiteral("Zeitraum: 01. Januar 2024 bis 31. Dezember 2024");

} // namespace

// m_dir holds the database files and the PDFs and is removed together with the test object.
class TestReports : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Runs before every test function and data row, so each one starts from empty globals, a fixed
    // clock and an empty database.
    void init()
    {
        ResetProgramGlobals();
        g_n = 0;
        // Freezing the clock makes the header date deterministic; header expects this day in the
        // right corner of the first line.
        zb::Clock::SetFixedDate(QDate(2025, 3, 14));
        // One file per test function; removing it first makes sure that bookings left by an
        // earlier run of the same function cannot leak in.
        const QString path = m_dir.filePath(QStringLiteral("%1.dbs").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        Store().Open(path);
        QVERIFY(CreateTables());
        // Both books get a name and a start year; "Testbuch" is the name the statements print for
        // kBuch.
        for (const auto& [id, name] : {std::pair{kBuch, "Testbuch"}, std::pair{kAnderes, "Anderes"}})
            Store().Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES (:Id, "
                                        ":Name, '2020')"),
                         {{"Id", id}, {"Name", QString::fromUtf8(name)}});
    }
    // Closing here releases the file before the next init opens another one.
    void cleanup() { Store().Close(); }

    // The header every statement shares: title and today's date on the
    // first line, the company lines (blank ones skipped, the others as
    // entered), the book and the period; the body starts 1600 below.
    void header_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("firma");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("firstBody");

        QTest::newRow("simple, no lines") << int(rmSimple) << QStringList() << QStringList()
                                          << "I. Betriebseinnahmen";
        // A line of spaces alone is skipped, while a line with leading spaces before text keeps
        // them exactly as entered.
        QTest::newRow("detail, blank line skipped")
            << int(rmDetail) << QStringList{"Muster GmbH", "   ", "  Inhaber: Max Muster"}
            << QStringList{"Muster GmbH", "  Inhaber: Max Muster"} << "I. Betriebseinnahmen";
        // Only blank entries give the same header as no company lines at all, without the extra
        // gap.
        QTest::newRow("category, only blanks") << int(rmKategorie) << QStringList{" ", ""} << QStringList()
                                               << "I. Einnahmen";
    }
    void header()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, firma);
        QFETCH(QStringList, shown);
        QFETCH(QString, firstBody);
        const TReportDocument doc = build(TReportMode(mode), false, QDate(2024, 1, 1), QDate(2024, 12, 31), false, firma);
        QCOMPARE(doc.caption, FindReportArt(TReportMode(mode))->caption);
        // Right edge of the text area: 2000 units in from the page edge, mirroring the left
        // margin.
        const int R = doc.pages.front().size.width() - 2000;
        QStringList expected{describe(2000, 2000, false, 14, true, FindReportArt(TReportMode(mode))->title),
                             describe(R, 2000, true, 10, false, "14.03.2025")};
        // Company lines start 1000 below the title line.
        int y = 3000;
        for (const QString& line : shown) {
            expected << describe(2000, y, false, 12, false, line);
            // Each company line advances by the 12 pt text height plus 50.
            y += th(12) + 50;
        }
        if (!shown.isEmpty())
            y += 600;
        expected << describe(2000, y, false, 14, false, "Zahlbord: Testbuch")
                 << describe(2000, y + 700, false, 12, true, kZeitraum2024);
        // The body starts 1600 below the period line; the statement by category uses an 11 pt
        // heading where the others use 12 pt.
        expected << describe(2000, y + 700 + 1600, false, mode == rmKategorie ? 11 : 12, true, firstBody);
        // Only the first expected.size() texts are compared, so the body after the first heading
        // does not matter here.
        QCOMPARE(texts(doc.pages.front()).mid(0, expected.size()), expected);
    }

    // The simplified statement, line by line with its positions.
    void simple_data()
    {
        QTest::addColumn<bool>("steuer");
        QTest::addColumn<Bus>("bookings");
        QTest::addColumn<QStringList>("ein");      // gross, net
        QTest::addColumn<QStringList>("aus");
        QTest::addColumn<QStringList>("gewinn");

        // Another book and days outside the period count nowhere.
        const Bus mixed{{"2024-02-01", "A", "Waren", "1190.00", "19", 1},
                        {"2024-03-01", "B", "Waren", "0.50", "19", 1},
                        {"2024-04-01", "C", "Büro", "107.00", "7", 2},
                        {"2024-04-02", "D", "Büro", "10.00", "", 2},
                        {"2024-05-01", "E", "Waren", "999.00", "19", 1, kAnderes},
                        {"2023-12-31", "F", "Waren", "50.00", "19", 1},
                        {"2025-01-01", "G", "Waren", "60.00", "19", 2}};
        QTest::newRow("without tax") << false << mixed << QStringList{euro("1.190,50")} << QStringList{euro("117,00")}
                                     << QStringList{euro("1.073,50")};
        QTest::newRow("with tax") << true << mixed << QStringList{euro("1.190,50"), euro("1.000,42")}
                                  << QStringList{euro("117,00"), euro("110,00")}
                                  << QStringList{euro("1.073,50"), euro("890,42")};
        QTest::newRow("empty period") << true << Bus{} << QStringList{euro("0,00"), euro("0,00")}
                                      << QStringList{euro("0,00"), euro("0,00")}
                                      << QStringList{euro("0,00"), euro("0,00")};
        // 119.00 income minus 1190.00 expense gives -1071.00 gross and 100.00 - 1000.00 = -900.00
        // net, printed with a minus sign.
        QTest::newRow("loss") << true
                              << Bus{{"2024-06-01", "A", "Waren", "119.00", "19", 1},
                                     {"2024-06-02", "B", "Waren", "1190.00", "19", 2}}
                              << QStringList{euro("119,00"), euro("100,00")}
                              << QStringList{euro("1.190,00"), euro("1.000,00")}
                              << QStringList{euro("-1.071,00"), euro("-900,00")};
    }
    void simple()
    {
        QFETCH(bool, steuer);
        QFETCH(Bus, bookings);
        QFETCH(QStringList, ein);
        QFETCH(QStringList, aus);
        QFETCH(QStringList, gewinn);
        insert(bookings);
        const TReportDocument doc = build(rmSimple, steuer);
        // The simplified statement fits on one portrait page of 21000 × 29700 units.
        QCOMPARE(doc.pages.size(), size_t(1));
        QCOMPARE(doc.pages.front().size, QSize(21000, 29700));
        QVERIFY(!doc.pages.front().landscape);

        const int R = 21000 - 2000;
        const int th10 = th(10);
        const int th12 = th(12);
        QStringList expected;
        // With no company lines the header ends at 3000 + 700 + 1600 = 5300, which is where the
        // first section heading lands.
        int y = 5300;
        // With tax, gross sits right-aligned 2500 left of the net column; without tax a single
        // amount column ends at R.
        auto amounts = [&](const QStringList& values) {
            if (steuer) {
                expected << describe(R - 2500, y, true, 10, false, values[0])
                         << describe(R, y, true, 10, false, values[1]);
            } else {
                expected << describe(R, y, true, 10, false, values[0]);
            }
        };
        // Mirrors the builder's vertical steps for one section: heading, optional column captions,
        // the book's line with its amounts, the bold sum line, then a gap of three 10 pt lines.
        auto section = [&](const QString& heading, const QString& summe, const QStringList& values) {
            expected << describe(2000, y, false, 12, true, heading);
            y += th12 + 50;
            if (steuer) {
                y += th10 + 50;
                expected << describe(R - 2500, y, true, 10, true, "Brutto") << describe(R, y, true, 10, true, "Netto");
            }
            expected << describe(4000, y, false, 10, false, "Testbuch");
            if (steuer)
                y += th10 + 50;
            amounts(values);
            y += th10 + 50;
            // The sum label ends left of the amount columns: 5000 in from R when there are two
            // columns, 4000 when there is one.
            expected << describe(steuer ? R - 5000 : R - 4000, y, true, 10, true, summe);
            if (steuer) {
                expected << describe(R - 2500, y, true, 10, true, values[0]) << describe(R, y, true, 10, true, values[1]);
            } else {
                expected << describe(R, y, true, 10, true, values[0]);
            }
            y += 3 * th10;
        };
        section("I. Betriebseinnahmen", "Summe Betriebseinnahmen", ein);
        section("II. Betriebsausgaben", "Summe Betriebsausgaben", aus);
        // The result block repeats the section layout without a book line; its last line holds the
        // profit.
        expected << describe(2000, y, false, 12, true, "III. Betriebsergebnis");
        y += th12 + 50;
        if (steuer) {
            y += th10 + 50;
            expected << describe(R - 2500, y, true, 10, true, "Brutto") << describe(R, y, true, 10, true, "Netto");
        }
        y += th10 + 50;
        expected << describe(steuer ? R - 5000 : R - 4000, y, true, 10, true, "Gewinn");
        if (steuer) {
            expected << describe(R - 2500, y, true, 10, true, gewinn[0]) << describe(R, y, true, 10, true, gewinn[1]);
        } else {
            expected << describe(R, y, true, 10, true, gewinn[0]);
        }
        // The comparison starts at the first body heading, because header checks the lines above
        // it.
        QCOMPARE(from(texts(doc.pages.front()), "I. Betriebseinnahmen"), expected);
        // No footer on the simplified statement.
        QVERIFY(!findText(doc, "Seite 1"));
    }

    // The detailed statement: month header with its captions, the booking
    // rows, the month and section totals and the result block, with the
    // column positions of each layout.
    void detail_data()
    {
        QTest::addColumn<bool>("steuer");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QStringList>("monthTotal");
        QTest::addColumn<QStringList>("sectionSum");
        QTest::addColumn<QStringList>("result");

        // Right edge of the landscape page used by the detailed statement.
        const int R = 29700 - 2000;
        // The total lines make room for the widest amount: right edges of
        // label, gross, "Netto:" and net at their usual places unless that
        // amount would not fit.
        struct TSpalten {
            int label, gross, netto;
        };
        // For example, without tax the label's right edge is min(25400, R - 100 - wide - 150) =
        // min(25400, 27450 - wide), so it stays at 25400 unless the widest amount is wider than
        // 2050. With tax, the three edges are pushed left in turn, net first and then gross and
        // label.
        auto spalten = [&](double pt, bool tax) {
            const int wide = textWidth(pt, true, euro("-99.999.999,99"));
            TSpalten s;
            if (!tax) {
                s.label = std::min(25400, R - 100 - wide - 150);
                s.gross = s.netto = R - 100;
                return s;
            }
            s.netto = std::min(25700, R - 100 - wide - 150);
            s.gross = std::min(24200, s.netto - textWidth(pt, true, "Netto:") - 150);
            s.label = std::min(22200, s.gross - wide - 150);
            return s;
        };
        // Month totals use 8 pt and section sums use 10 pt, so each size gets its own columns.
        const TSpalten m8 = spalten(8, false), s10 = spalten(10, false);
        const TSpalten m8t = spalten(8, true), s10t = spalten(10, true);
        // The result block with tax: three columns each holding that amount.
        const int W = std::max(2000, textWidth(10, true, euro("-99.999.999,99")) + 250);
        // The row values come from insert: "2024-0001" is the first booking's number as the
        // statement shows it, and "R-1" is its receipt.
        QTest::newRow("without tax")
            << false
            << QStringList{describe(2100, 0, false, 8, true, "Buch-Nr"), describe(3900, 0, false, 8, true, "Datum"),
                           describe(5700, 0, false, 8, true, "Buchungstext"),
                           describe(15500, 0, false, 8, true, "Kategorie"),
                           describe(22100, 0, false, 8, true, "Rechnungsbeleg"),
                           describe(R - 100, 0, true, 8, true, "Betrag")}
            << QStringList{describe(2100, 0, false, 8, false, "2024-0001"),
                           describe(3900, 0, false, 8, false, "05.01.2024"),
                           describe(5700, 0, false, 8, false, "Miete Januar"),
                           describe(15500, 0, false, 8, false, "Raum"), describe(22100, 0, false, 8, false, "R-1"),
                           describe(R - 100, 0, true, 8, false, euro("1.190,00"))}
            << QStringList{describe(m8.label, 0, true, 8, true, "Einnahmen Januar 2024"),
                           describe(R - 100, 0, true, 8, true, euro("1.297,00"))}
            << QStringList{describe(s10.label, 0, true, 10, true, "Summe Betriebseinnahmen"),
                           describe(R - 100, 0, true, 10, true, euro("1.297,00"))}
            << QStringList{describe(s10.label, 0, true, 10, true, "Betriebseinnahmen"),
                           describe(R - 100, 0, true, 10, true, euro("1.297,00")),
                           describe(s10.label, 0, true, 10, true, "Betriebsausgaben"),
                           describe(R - 100, 0, true, 10, true, euro("2.000,00")),
                           describe(s10.label, 0, true, 10, true, "Gewinn"),
                           describe(R - 100, 0, true, 10, true, euro("-703,00"))};
        // With tax, the text columns move left to make room for gross, tax rate and net.
        QTest::newRow("with tax")
            << true
            << QStringList{describe(2100, 0, false, 8, true, "Buch-Nr"), describe(3900, 0, false, 8, true, "Datum"),
                           describe(5700, 0, false, 8, true, "Buchungstext"),
                           describe(13500, 0, false, 8, true, "Kategorie"),
                           describe(19000, 0, false, 8, true, "Rechnungsbeleg"),
                           describe(23850, 0, true, 8, true, "Brutto"), describe(25350, 0, true, 8, true, "Steuer"),
                           describe(R - 100, 0, true, 8, true, "Netto")}
            << QStringList{describe(2100, 0, false, 8, false, "2024-0001"),
                           describe(3900, 0, false, 8, false, "05.01.2024"),
                           describe(5700, 0, false, 8, false, "Miete Januar"),
                           describe(13500, 0, false, 8, false, "Raum"), describe(19000, 0, false, 8, false, "R-1"),
                           describe(23850, 0, true, 8, false, euro("1.190,00")),
                           describe(25350, 0, true, 8, false, "  19,00 %"),
                           describe(R - 100, 0, true, 8, false, euro("1.000,00"))}
            << QStringList{describe(m8t.label, 0, true, 8, true, "Einnahmen Januar 2024   Brutto:"),
                           describe(m8t.gross, 0, true, 8, true, euro("1.297,00")),
                           describe(m8t.netto, 0, true, 8, true, "Netto:"),
                           describe(R - 100, 0, true, 8, true, euro("1.100,00"))}
            << QStringList{describe(s10t.label, 0, true, 10, true, "Summe Betriebseinnahmen   Brutto:"),
                           describe(s10t.gross, 0, true, 10, true, euro("1.297,00")),
                           describe(s10t.netto, 0, true, 10, true, "Netto:"),
                           describe(R - 100, 0, true, 10, true, euro("1.100,00"))}
            << QStringList{describe(R - 3 * W - 100, 0, true, 10, true, "Betriebseinnahmen"),
                           describe(R - 2 * W - 100, 0, true, 10, true, euro("1.297,00")),
                           describe(R - W - 100, 0, true, 10, true, euro("197,00")),
                           describe(R - 100, 0, true, 10, true, euro("1.100,00")),
                           describe(R - 3 * W - 100, 0, true, 10, true, "Betriebsausgaben"),
                           describe(R - 2 * W - 100, 0, true, 10, true, euro("2.000,00")),
                           describe(R - W - 100, 0, true, 10, true, euro("0,00")),
                           describe(R - 100, 0, true, 10, true, euro("2.000,00")),
                           describe(R - 3 * W - 100, 0, true, 10, true, "Gewinn"),
                           describe(R - 2 * W - 100, 0, true, 10, true, euro("-703,00")),
                           describe(R - 100, 0, true, 10, true, euro("-900,00"))};
    }
    void detail()
    {
        QFETCH(bool, steuer);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, row);
        QFETCH(QStringList, monthTotal);
        QFETCH(QStringList, sectionSum);
        QFETCH(QStringList, result);
        // Worked sums: January's income is 1190.00 + 107.00 = 1297.00 gross and 1000.00 + 100.00 =
        // 1100.00 net, with 197.00 tax. The February expense of 2000.00 has no rate, so its tax is
        // 0. The result is -703.00 gross and -900.00 net.
        insert({{"2024-01-05", "Miete Januar", "Raum", "1190.00", "19", 1},
                {"2024-01-20", "Zins", "Bank", "107.00", "7", 1},
                {"2024-02-03", "Ware", "Einkauf", "2000.00", "", 2}});
        const TReportDocument doc = build(rmDetail, steuer);
        QCOMPARE(doc.pages.size(), size_t(1));
        // The detailed statement is printed landscape: width and height are swapped compared with
        // the other statements.
        QCOMPARE(doc.pages.front().size, QSize(29700, 21000));
        QVERIFY(doc.pages.front().landscape);

        // Compared without y; the rows' vertical rhythm is checked below.
        const QStringList all = texts(doc.pages.front());
        // The body starts at the month label; mid(1) skips the label, so captions and rows follow
        // in drawing order.
        const QStringList body = from(all, "Januar 2024");
        QVERIFY(!body.isEmpty());
        QCOMPARE(noY(body.mid(1, captions.size())), captions);
        QCOMPARE(noY(body.mid(1 + captions.size(), row.size())), row);
        QCOMPARE(noY(from(all, steuer ? "Einnahmen Januar 2024   Brutto:" : "Einnahmen Januar 2024")
                         .mid(0, monthTotal.size())),
                 monthTotal);
        QCOMPARE(noY(from(all, textOf(sectionSum.front())).mid(0, sectionSum.size())), sectionSum);
        // The result block is made of the last texts on the page, since texts() has already
        // removed the footer.
        QCOMPARE(noY(all.mid(all.size() - result.size())), result);

        // Vertical rhythm: month frame, caption row, booking row, each RH.
        const int RH = th(8) + 40;
        const TReportOp* month = findText(doc, "Januar 2024");
        const TReportOp* first = findText(doc, "2024-0001");
        const TReportOp* second = findText(doc, "2024-0002");
        QVERIFY(month && first && second);
        // The first booking sits two rows below the month label: one row for the month frame and
        // one for the captions.
        QCOMPARE(first->y, month->y + 2 * RH);
        QCOMPARE(second->y, first->y + RH);
        QCOMPARE(month->x, 2100);
        // The month frame spans two rows of 8 pt text.
        bool frame = false;
        // If several unfilled rectangles start 20 above the month label, the last one decides; it
        // must span the text area and two bold 8 pt lines plus 80.
        for (const TReportOp& op : doc.pages.front().ops)
            if (op.kind == TReportOp::Rect && !op.fill.isValid() && op.y == month->y - 20)
                frame = op.x == 2000 && op.x2 == 29700 - 2000 && op.y2 == op.y + 2 * th(8, true) + 80;
        QVERIFY(frame);
        // The February block opens with its own header and label.
        QVERIFY(findText(doc, "Februar 2024"));
        QVERIFY(findText(doc, steuer ? "Ausgaben Februar 2024   Brutto:" : "Ausgaben Februar 2024"));
        QVERIFY(findText(doc, "II. Betriebsausgaben"));
        QVERIFY(findText(doc, "III. Betriebsergebnis"));
    }

    // A month longer than a page: the rows go on on the next page, which
    // starts with a rule above the first row and repeats no month header;
    // every page carries its number.
    void detailPageBreak()
    {
        // 60 bookings in one month, more than one landscape page can hold; their days cycle
        // through 1 to 28 so all stay valid.
        Bus many;
        for (int i = 1; i <= 60; ++i)
            many.append({QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                         QStringLiteral("Posten %1").arg(i), "Waren", "10.00", "19", 1});
        insert(many);
        const TReportDocument doc = build(rmDetail, false);
        QVERIFY(doc.pages.size() >= 2);
        const int W = 29700;
        const int H = 21000;
        // Every page, including the first, must carry a centred footer and a rule at the same
        // height, 1000 above the bottom edge.
        for (size_t p = 0; p < doc.pages.size(); ++p) {
            const QString seite = QStringLiteral("Seite %1").arg(p + 1);
            const TReportOp* footer = nullptr;
            const TReportOp* rule = nullptr;
            for (const TReportOp& op : doc.pages[p].ops) {
                if (op.kind == TReportOp::Text && op.text.startsWith(QLatin1String("Seite ")))
                    footer = &op;
                if (op.kind == TReportOp::Line && op.y == H - 1000 && op.y2 == H - 1000)
                    rule = &op;
            }
            QVERIFY2(footer && rule, qPrintable(seite));
            QCOMPARE(footer->text, seite);
            QCOMPARE(footer->font.pointSize, 8.0);
            // Centred: the left edge is half the page width minus half the text width.
            QCOMPARE(footer->x, W / 2 - textWidth(8, false, seite) / 2);
            QCOMPARE(footer->y, H - 1000);
            QCOMPARE(rule->x, 1000);
            QCOMPARE(rule->x2, W - 1000);
            QCOMPARE(rule->color, QColor(0x4A, 0x4B, 0x4D));
        }
        // Every booking once, in all pages together.
        const QStringList all = allTexts(doc);
        // An exact count of 60 texts matching "Posten n" shows that no row was lost or printed
        // twice across the break.
        QCOMPARE(all.filter(QRegularExpression("^Posten \\d+$")).size(), 60);
        // The month label and the month total appear once, so continuation pages repeat neither.
        QCOMPARE(all.count("März 2024"), 1);
        QCOMPARE(all.count("Einnahmen März 2024"), 1);

        // Page 2: after the footer, the first drawing is the rule at the top
        // of the frame, then the first row's cells at T + 20.
        const TReportPage& second = doc.pages[1];
        const QStringList page2 = texts(second, false);
        // The first text on the second page is a booking number, so the page starts directly with
        // rows.
        QVERIFY(page2.first().startsWith(QLatin1String("2024-")));
        QVERIFY(!page2.contains("März 2024"));
        size_t i = 0;
        // The index of the footer op; on continuation pages the footer is drawn before the body,
        // so the op right after it is the first drawing of the body.
        while (i < second.ops.size() && !(second.ops[i].kind == TReportOp::Text && second.ops[i].text.startsWith("Seite")))
            ++i;
        // Guards the index before the next op is read.
        QVERIFY(i + 1 < second.ops.size());
        const TReportOp& top = second.ops[i + 1];
        QCOMPARE(top.kind, TReportOp::Line);
        // The top rule runs from the left margin to 20 short of the right margin, at the top
        // margin of 2000.
        QCOMPARE(QList<int>({top.x, top.y, top.x2, top.y2}), QList<int>({2000, 2000, 29700 - 2020, 2000}));
        const TReportOp* firstCell = nullptr;
        for (const TReportOp& op : second.ops)
            if (op.kind == TReportOp::Text && op.text.startsWith(QLatin1String("2024-"))) {
                firstCell = &op;
                break;
            }
        QVERIFY(firstCell);
        // The first cell sits 20 below the rule.
        QCOMPARE(firstCell->y, 2020);
    }

    // Sorting by category reorders only within a month.
    void detailSort_data()
    {
        QTest::addColumn<bool>("sortieren");
        QTest::addColumn<QStringList>("order");
        // By date, January comes before February and each month keeps date order. By category,
        // each month is sorted on its own: Alpha before Zeta in January, Alpha before Beta in
        // February.
        QTest::newRow("by date") << false << QStringList{"Zeta 5.1.", "Alpha 10.1.", "Beta 1.2.", "Alpha 2.2."};
        QTest::newRow("by category") << true << QStringList{"Alpha 10.1.", "Zeta 5.1.", "Alpha 2.2.", "Beta 1.2."};
    }
    void detailSort()
    {
        QFETCH(bool, sortieren);
        QFETCH(QStringList, order);
        insert({{"2024-01-05", "Zeta 5.1.", "Zeta", "1.00", "19", 1},
                {"2024-01-10", "Alpha 10.1.", "Alpha", "2.00", "19", 1},
                {"2024-02-01", "Beta 1.2.", "Beta", "3.00", "19", 1},
                {"2024-02-02", "Alpha 2.2.", "Alpha", "4.00", "19", 1}});
        const TReportDocument doc = build(rmDetail, false, QDate(2024, 1, 1), QDate(2024, 12, 31), sortieren);
        QStringList shown;
        // The booking texts each contain a dot, and the test keeps only those it listed, which
        // drops every other text.
        for (const QString& t : allTexts(doc))
            if (t.contains(QLatin1Char('.')) && order.contains(t))
                shown << t;
        QCOMPARE(shown, order);
        const QStringList all = allTexts(doc);
        // Sorting never moves a month: January still comes before February.
        QVERIFY(all.indexOf("Januar 2024") < all.indexOf("Februar 2024"));
    }

    // The statement by category: one row per category in ascending order,
    // bookings without a category (NULL or empty) in one unnamed row, the
    // totals and the result row.
    void kategorie_data()
    {
        QTest::addColumn<bool>("steuer");
        QTest::addColumn<QStringList>("expected");
        const int R = 21000 - 2000;
        // Right edge of the last amount column, 100 in from the text area's right edge.
        const int R1 = R - 100;
        QTest::newRow("without tax")
            << false
            << QStringList{describe(2100, 0, false, 9, true, "Kategorie"), describe(R1, 0, true, 9, true, "Brutto"),
                           describe(2100, 0, false, 9, false, ""), describe(R1, 0, true, 9, false, euro("30,00")),
                           describe(2100, 0, false, 9, false, "Büro"), describe(R1, 0, true, 9, false, euro("119,00")),
                           describe(16700, 0, true, 9, true, "Gesamt:"), describe(R1, 0, true, 9, true, euro("149,00")),
                           describe(2000, 0, false, 11, true, "II. Ausgaben"),
                           describe(2100, 0, false, 9, true, "Kategorie"), describe(R1, 0, true, 9, true, "Brutto"),
                           describe(2100, 0, false, 9, false, "Waren"),
                           describe(R1, 0, true, 9, false, euro("1.070,00")),
                           describe(16700, 0, true, 9, true, "Gesamt:"),
                           describe(R1, 0, true, 9, true, euro("1.070,00")),
                           describe(2000, 0, false, 11, true, "III. Ergebnis"), describe(R1, 0, true, 9, true, "Brutto"),
                           describe(2100, 0, false, 9, false, "Gewinn/Verlust"),
                           describe(R1, 0, true, 9, false, euro("-921,00"))};
        // With tax, gross and tax take the columns ending at 14400 and 16700, and "Gesamt:" moves
        // left to 12100.
        QTest::newRow("with tax")
            << true
            << QStringList{describe(2100, 0, false, 9, true, "Kategorie"), describe(14400, 0, true, 9, true, "Brutto"),
                           describe(16700, 0, true, 9, true, "Steuer"), describe(R1, 0, true, 9, true, "Netto"),
                           describe(2100, 0, false, 9, false, ""), describe(14400, 0, true, 9, false, euro("30,00")),
                           describe(16700, 0, true, 9, false, euro("0,00")),
                           describe(R1, 0, true, 9, false, euro("30,00")),
                           describe(2100, 0, false, 9, false, "Büro"),
                           describe(14400, 0, true, 9, false, euro("119,00")),
                           describe(16700, 0, true, 9, false, euro("19,00")),
                           describe(R1, 0, true, 9, false, euro("100,00")),
                           describe(12100, 0, true, 9, true, "Gesamt:"),
                           describe(14400, 0, true, 9, true, euro("149,00")),
                           describe(16700, 0, true, 9, true, euro("19,00")),
                           describe(R1, 0, true, 9, true, euro("130,00")),
                           describe(2000, 0, false, 11, true, "II. Ausgaben"),
                           describe(2100, 0, false, 9, true, "Kategorie"), describe(14400, 0, true, 9, true, "Brutto"),
                           describe(16700, 0, true, 9, true, "Steuer"), describe(R1, 0, true, 9, true, "Netto"),
                           describe(2100, 0, false, 9, false, "Waren"),
                           describe(14400, 0, true, 9, false, euro("1.070,00")),
                           describe(16700, 0, true, 9, false, euro("70,00")),
                           describe(R1, 0, true, 9, false, euro("1.000,00")),
                           describe(12100, 0, true, 9, true, "Gesamt:"),
                           describe(14400, 0, true, 9, true, euro("1.070,00")),
                           describe(16700, 0, true, 9, true, euro("70,00")),
                           describe(R1, 0, true, 9, true, euro("1.000,00")),
                           describe(2000, 0, false, 11, true, "III. Ergebnis"),
                           describe(14400, 0, true, 9, true, "Brutto"), describe(16700, 0, true, 9, true, "Steuer"),
                           describe(R1, 0, true, 9, true, "Netto"),
                           describe(2100, 0, false, 9, false, "Gewinn/Verlust"),
                           describe(14400, 0, true, 9, false, euro("-921,00")),
                           describe(16700, 0, true, 9, false, euro("-51,00")),
                           describe(R1, 0, true, 9, false, euro("-870,00"))};
    }
    void kategorie()
    {
        QFETCH(bool, steuer);
        QFETCH(QStringList, expected);
        // Worked sums: Büro 119.00 at 19 % gives 19.00 tax and 100.00 net. b and c form the
        // unnamed row with 30.00 and no tax. Waren 1070.00 at 7 % gives 70.00 tax, while e lies in
        // the other book and is left out. The result is 149 - 1070 = -921 gross, 19 - 70 = -51 tax
        // and 130 - 1000 = -870 net.
        insert({{"2024-01-05", "a", "Büro", "119.00", "19", 1},
                {"2024-01-06", "b", QVariant(), "10.00", "", 1},
                {"2024-01-07", "c", "", "20.00", "0", 1},
                {"2024-02-01", "d", "Waren", "1070.00", "7", 2},
                {"2024-02-01", "e", "Waren", "5.00", "7", 2, kAnderes}});
        const TReportDocument doc = build(rmKategorie, steuer);
        QCOMPARE(doc.pages.size(), size_t(1));
        QVERIFY(!doc.pages.front().landscape);
        // mid(1) skips the section heading itself, so the expectation starts at the caption row.
        QCOMPARE(noY(from(texts(doc.pages.front()), "I. Einnahmen").mid(1)), expected);
        // Rows follow each other at RH; the sections at the distances of
        // the layout.
        const int RH = th(9) + 40;
        const TReportOp* heading = findText(doc, "I. Einnahmen");
        const TReportOp* caption = findText(doc, "Kategorie");
        const TReportOp* buero = findText(doc, "Büro");
        QVERIFY(heading && caption && buero);
        // The caption row lies two bold 11 pt heights plus 20 below the heading.
        QCOMPARE(caption->y, heading->y + 2 * th(11, true) + 20);
        // Two rows below the captions, because the unnamed row comes first.
        QCOMPARE(buero->y, caption->y + 2 * RH);
        // Unlike the simplified statement, the statement by category prints a page number.
        QVERIFY(findText(doc, "Seite 1"));
    }

    // Both ends of the period belong to it, the days around do not.
    void periodEnds_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("label");
        QTest::newRow("simple") << int(rmSimple) << "Summe Betriebseinnahmen";
        QTest::newRow("detail") << int(rmDetail) << "Summe Betriebseinnahmen";
        // In the statement by category the income total follows "Gesamt:", and the first "Gesamt:"
        // belongs to income.
        QTest::newRow("category") << int(rmKategorie) << "Gesamt:";
    }
    void periodEnds()
    {
        QFETCH(int, mode);
        QFETCH(QString, label);
        // The first and last day of the range must count, and the day before and the day after
        // must not.
        insert({{"2024-03-31", "before", "K", "10.00", "19", 1},
                {"2024-04-01", "first", "K", "1.00", "19", 1},
                {"2024-04-30", "last", "K", "2.00", "19", 1},
                {"2024-05-01", "after", "K", "20.00", "19", 1}});
        const TReportDocument doc = build(TReportMode(mode), false, QDate(2024, 4, 1), QDate(2024, 4, 30));
        const QStringList all = allTexts(doc);
        const qsizetype at = all.indexOf(label);
        QVERIFY(at >= 0);
        // Only 1.00 + 2.00 = 3.00 counts; the 10.00 before and the 20.00 after stay out.
        QCOMPARE(all.at(at + 1), euro("3,00"));
        QVERIFY(all.contains("Zeitraum: 01. April 2024 bis 30. April 2024"));
    }

    // Amounts stored in other forms than "digits.dd" are read like every
    // amount text (an unreadable one counts as 0), and stay in their
    // category's row.
    void storedForms_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("sum");
        QTest::newRow("plain") << QStringList{"10.00", "0.05"} << euro("10,05");
        QTest::newRow("negative") << QStringList{"10.00", "-2.50"} << euro("7,50");
        QTest::newRow("no decimals, one decimal") << QStringList{"12", "1.5"} << euro("13,50");
        QTest::newRow("decimal comma") << QStringList{"3,25", "1.00"} << euro("4,25");
        // "abc" and "1.00." both count as 0, so only the 2.00 remains.
        QTest::newRow("unreadable") << QStringList{"abc", "1.00.", "2.00"} << euro("2,00");
    }
    void storedForms()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, sum);
        // Rows A and Z frame category M: if an unusual amount split M or made it sort elsewhere,
        // the six texts from A on would no longer be A, M and Z with their sums.
        Bus rows{{"2024-05-01", "vorher", "A", "1.00", "0", 1}, {"2024-05-02", "nachher", "Z", "1.00", "0", 1}};
        for (const QString& a : amounts)
            rows.append({"2024-05-05", "x", "M", a, "0", 1});
        insert(rows);
        const QStringList kat = allTexts(build(rmKategorie, false));
        QCOMPARE(kat.mid(kat.indexOf("A"), 6), QStringList({"A", euro("1,00"), "M", sum, "Z", euro("1,00")}));
        const QStringList simple = allTexts(build(rmSimple, false));
        qint64 total = 0;
        // The expected sum is turned back into cents by removing the currency sign and thousands
        // dots: "10,05" gives 1005, and A and Z add 200, so the simplified statement must show
        // 1205 cents formatted by BetragMitWaehrung.
        QVERIFY(ParseAmount(QString(sum).remove(QStringLiteral(" €")).remove('.'), total));
        QCOMPARE(simple.at(simple.indexOf("Summe Betriebseinnahmen") + 1),
                 BetragMitWaehrung(total + 200, QStringLiteral("€")));
    }

    // A tax form longer than a page: the column heading on every page, no
    // text below the frame, a long label broken within its column, every
    // booking below its line once, and the lists after the figures.
    void taxFormPageBreak()
    {
        // The model is filled by hand, so no store is involved; BuildReport alone lays out the
        // form.
        TReportModell m;
        m.buchName = QStringLiteral("Laden");
        TSteuerFormular& f = m.steuer;
        f.titel = QStringLiteral("Umsatzsteuer-Voranmeldung 1. Quartal 2025");
        TSteuerZeile z81{QStringLiteral("81"), QStringLiteral("Steuerpflichtige Umsätze zum Steuersatz von 19 %"),
                         12300, true, QStringLiteral("Steuer 23,37 €, 150 Buchungen"), false, {}};
        // 150 bookings under the first line, numbered from "20250001" and dated within January, so
        // the regex below can count them.
        for (int i = 1; i <= 150; ++i)
            z81.buchungen.push_back({QStringLiteral("2025%1").arg(i, 4, 10, QLatin1Char('0')), QDate(2025, 1, 1 + i % 28),
                                     QStringLiteral("Posten %1").arg(i), QStringLiteral("Erlöse 19 %"), 97});
        f.zeilen.push_back(z81);
        // A label long enough that it must wrap within its column.
        const QString lang = QStringLiteral("Vereinnahmte Umsatzsteuer sowie Umsatzsteuer auf unentgeltliche "
                                            "Wertabgaben und noch einige Wörter mehr, damit die Zeile umbricht");
        f.zeilen.push_back({QStringLiteral("140"), lang, 2337, false, QString(), false, {}});
        f.zeilen.push_back({QStringLiteral("83"), QStringLiteral("Verbleibende Umsatzsteuer-Vorauszahlung"), 2337,
                            false, QString(), true, {}});
        f.offeneKategorien << QStringLiteral("Einnahmen: Werkstattverkauf");
        f.hinweise << QStringLiteral("Fällig am 12.05.2025.");
        TReportRequest r;
        r.mode = rmUStVA;
        r.von = QDate(2025, 1, 1);
        r.bis = QDate(2025, 3, 31);
        const TReportDocument doc = BuildReport(m, r);
        QCOMPARE(doc.caption, QStringLiteral("Umsatzsteuer-Voranmeldung"));
        QVERIFY(doc.pages.size() >= 2);
        // The lowest allowed baseline on the portrait page; each text needs 200 above it.
        const int bottom = 29700 - 2000;
        for (size_t p = 0; p < doc.pages.size(); ++p) {
            bool heading = false;
            for (const TReportOp& op : doc.pages[p].ops) {
                if (op.kind != TReportOp::Text || op.text.startsWith(QLatin1String("Seite ")))
                    continue;
                // Each page must repeat the bold "Kz" column heading.
                heading = heading || (op.text == QLatin1String("Kz") && op.font.bold);
                QVERIFY2(op.y + 200 <= bottom, qPrintable(op.text));   // a line of text fits above the frame's foot
            }
            QVERIFY2(heading, qPrintable(QStringLiteral("page %1").arg(p + 1)));
        }
        const QStringList all = allTexts(doc);
        // Each booking line reads number, two spaces, date, two spaces, text and its category in
        // brackets; exactly 150 matches show that each booking was printed once across all pages.
        QCOMPARE(all.filter(QRegularExpression("^2025\\d{4}  \\d\\d\\.01\\.2025  Posten \\d+ \\(Erlöse 19 %\\)$")).size(), 150);
        QVERIFY(all.contains("Umsatzsteuer-Voranmeldung 1. Quartal 2025"));
        QVERIFY(!all.contains(lang));   // broken into lines
        // The joined texts contain the label again, so wrapping lost no word.
        QVERIFY(all.join(' ').contains(lang));
        const qsizetype offen = all.indexOf("Nicht zugeordnete Kategorien (in den Zahlen nicht enthalten):");
        // The list of open categories follows the last form line, and its entry follows its
        // heading directly.
        QVERIFY(offen > all.indexOf("Verbleibende Umsatzsteuer-Vorauszahlung"));
        QCOMPARE(all.at(offen + 1), QStringLiteral("Einnahmen: Werkstattverkauf"));
        QVERIFY(all.contains("Fällig am 12.05.2025."));
    }

    // Built a page at a time, a statement comes out exactly as built at
    // once. Each step completes at least one more page, and a page once
    // complete does not change any more.
    void stepwise_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("steuer");
        QTest::addColumn<bool>("sortieren");
        QTest::addColumn<bool>("manyPages");
        QTest::newRow("simple") << int(rmSimple) << true << false << false;
        QTest::newRow("category") << int(rmKategorie) << true << false << false;
        // Only the detailed statements reach more than two pages with these bookings, which the
        // last check of stepwise relies on.
        QTest::newRow("detail") << int(rmDetail) << false << false << true;
        QTest::newRow("detail with tax, by category") << int(rmDetail) << true << true << true;
    }
    void stepwise()
    {
        QFETCH(int, mode);
        QFETCH(bool, steuer);
        QFETCH(bool, sortieren);
        QFETCH(bool, manyPages);
        Bus rows;
        // 150 bookings spread over all twelve months, five categories, both kinds and two rates;
        // amounts grow with i, e.g. i = 0 gives "10.00" and i = 1 gives "11.01".
        for (int i = 0; i < 150; ++i)
            rows.append({QStringLiteral("2024-%1-%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 27, 2, 10,
                                                                                                   QLatin1Char('0')),
                         QStringLiteral("Posten %1").arg(i), QStringLiteral("K%1").arg(i % 5),
                         QStringLiteral("%1.%2").arg(10 + i).arg(i % 100, 2, 10, QLatin1Char('0')),
                         i % 3 ? "19" : "7", 1 + i % 2});
        insert(rows);
        TReportRequest r;
        r.mode = TReportMode(mode);
        r.von = QDate(2024, 1, 1);
        r.bis = QDate(2024, 12, 31);
        r.steuer = steuer;
        r.sortieren = sortieren;
        // The reference: the same request built in one call.
        const TReportDocument whole = BuildReport(BaueReportModell(Store(), kBuch, r), r);

        TReportDocument doc;
        // The stepwise build writes into doc; the caption is set at construction, and no page is
        // ready yet.
        TReportBuild build(BaueReportModell(Store(), kBuch, r), r, doc);
        QCOMPARE(doc.caption, whole.caption);
        QCOMPARE(build.ReadyPages(), 0);
        QVERIFY(!build.Finished());
        QList<QStringList> asReady;   // each page as it was when it became ready
        int steps = 0;
        bool more = true;
        while (more) {
            // Each step either makes at least one more page ready or finishes. While more remains,
            // the last page in doc is still open, so the ready count is one less than the page
            // count. Each page is snapshotted when it becomes ready, and the snapshot is later
            // compared with the final page to show that it did not change.
            const int before = build.ReadyPages();
            more = build.Step();
            ++steps;
            QCOMPARE(more, !build.Finished());
            QVERIFY(build.ReadyPages() > before || !more);
            QCOMPARE(build.ReadyPages(), int(doc.pages.size()) - (more ? 1 : 0));
            for (int p = int(asReady.size()); p < build.ReadyPages(); ++p)
                asReady << dump(doc.pages[size_t(p)]);
            // Caps the loop: one step per page plus the final one, so a build that never finishes
            // fails here instead of running forever.
            QVERIFY(steps <= int(whole.pages.size()) + 1);
        }
        // Once finished, further steps report that nothing is left.
        QVERIFY(!build.Step());
        QCOMPARE(doc.pages.size(), whole.pages.size());
        QCOMPARE(asReady.size(), qsizetype(whole.pages.size()));
        for (size_t p = 0; p < whole.pages.size(); ++p) {
            QCOMPARE(dump(doc.pages[p]), dump(whole.pages[p]));
            QCOMPARE(asReady[qsizetype(p)], dump(whole.pages[p]));
        }
        QCOMPARE(whole.pages.size() > 2, manyPages);
        // Long statements come a page per step, short ones at once.
        QCOMPARE(steps, manyPages ? int(whole.pages.size()) : 1);
    }

    // Chart modes have no pages; the build is finished from the start.
    void stepwiseChart()
    {
        // A chart request without period or book settings is enough to get a build with no pages.
        TReportRequest r;
        r.mode = rmChart1;
        TReportDocument doc;
        TReportBuild build(BaueReportModell(Store(), kBuch, r), r, doc);
        QVERIFY(build.Finished());
        QVERIFY(!build.Step());
        QCOMPARE(build.ReadyPages(), 0);
        QVERIFY(doc.pages.empty());
    }

    // The sums read straight from the store: every stored amount form, kinds
    // other than income and expense left out (and counted), NULL and empty
    // categories together, categories in the order of their stored text, and
    // texts holding a control character.
    void summen_data()
    {
        QTest::addColumn<QStringList>("kategorien");   // "~" stands for NULL
        QTest::addColumn<QStringList>("betraege");
        QTest::addColumn<QStringList>("arten");        // stored kind
        QTest::addColumn<QStringList>("expected");     // "category=cents" of the income rows, then "total=cents"
        QTest::addColumn<int>("unlesbar");
        // The total works out as 1234567890123400 + 750 + 101 - 50 + 150: the three-decimal form
        // counts as 101 cents, and the empty amount is the one counted as unreadable.
        QTest::newRow("plain and other forms")
            << QStringList{"A", "A", "A", "A", "A", "A"}
            << QStringList{"007.50", "1.005", "12345678901234.00", "", "-0.50", "1,5"}
            << QStringList{"1", "1", "1", "1", "1", "1"}
            << QStringList{"A=1234567890124351", "total=1234567890124351"} << 1;
        // Only kind 1 counts as income here (100 cents); kind 2 is an expense, and kinds 3 and "x"
        // are left out and counted, which gives 2.
        QTest::newRow("kinds") << QStringList{"A", "A", "A", "A"} << QStringList{"1.00", "2.00", "4.00", "8.00"}
                               << QStringList{"1", "2", "3", "x"} << QStringList{"A=100", "total=100"} << 2;
        // The NULL category and the empty one share the unnamed row with 1.00 + 3.00. "B", "b" and
        // "ä" follow in the order of their stored bytes, with capitals first.
        QTest::newRow("null and empty category, byte order")
            << QStringList{"~", "b", "", "B", "\u00e4"} << QStringList{"1.00", "2.00", "3.00", "4.00", "5.00"}
            << QStringList{"1", "1", "1", "1", "1"}
            << QStringList{"=400", "B=400", "b=200", "\u00e4=500", "total=1500"} << 0;
        // A category containing the control character stays a row of its own, sorted between "a"
        // and "b", and does not merge with them.
        QTest::newRow("separator in a category")
            << QStringList{"a\u001fb", "a", "b"} << QStringList{"1.00", "2.00", "3.00"} << QStringList{"1", "1", "1"}
            << QStringList{"a=200", "a\u001fb=100", "b=300", "total=600"} << 0;
        // An amount containing the control character is unreadable, so only the 2.00 counts.
        QTest::newRow("separator in an amount")
            << QStringList{"a", "a"} << QStringList{"1.\u001f00", "2.00"} << QStringList{"1", "1"}
            << QStringList{"a=200", "total=200"} << 1;
    }
    void summen()
    {
        QFETCH(QStringList, kategorien);
        QFETCH(QStringList, betraege);
        QFETCH(QStringList, arten);
        QFETCH(QStringList, expected);
        QFETCH(int, unlesbar);
        // Replaces each literal backslash-u sequence with four lowercase hex digits by the
        // character it names, searching again after each replacement.
        auto unescape = [](QString t) {
            static const QRegularExpression u(QStringLiteral("\\\\u([0-9a-f]{4})"));
            QRegularExpressionMatch m;
            while ((m = u.match(t)).hasMatch())
                t.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toUShort(nullptr, 16)));
            return t;
        };
        // Writes only the columns the sums read, with the date and rate the same for all rows, so
        // the rows differ only in category, amount and kind.
        for (qsizetype i = 0; i < kategorien.size(); ++i)
            Store().Exec(QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Datum, Kategorie, Betrag, "
                                        "Steuer, Buchungsart) VALUES (:Id, :Buch, '2024-06-01', :Kat, :Betrag, '19', :Art)"),
                         {{"Id", QStringLiteral("BU%1").arg(i)},
                          {"Buch", kBuch},
                          {"Kat", kategorien[i] == "~" ? QVariant() : QVariant(unescape(kategorien[i]))},
                          {"Betrag", unescape(betraege[i])},
                          {"Art", arten[i]}});
        // This overload takes the range directly and default options.
        const TReportModell s = BaueReportModell(Store(), kBuch, QDate(2024, 1, 1), QDate(2024, 12, 31), {});
        QStringList got;
        for (const TKategorieSumme& k : s.einnahmen.kategorien)
            got << k.kategorie + QStringLiteral("=%1").arg(k.summe.brutto);
        got << QStringLiteral("total=%1").arg(s.einnahmen.summe.brutto);
        QStringList want;
        for (const QString& e : expected)
            want << unescape(e);
        QCOMPARE(got, want);
        QCOMPARE(s.unlesbar, unlesbar);
        // Tax and net of a category are the sums of its bookings' own.
        for (const TKategorieSumme& k : s.einnahmen.kategorien)
            QCOMPARE(k.summe.steuer + k.summe.netto, k.summe.brutto);
    }

    // A period without bookings: headings, zero sums and the result.
    void emptyPeriod_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("detail") << int(rmDetail)
                                << QStringList{"I. Betriebseinnahmen", "Summe Betriebseinnahmen   Brutto:",
                                               "II. Betriebsausgaben", "Summe Betriebsausgaben   Brutto:",
                                               "III. Betriebsergebnis", "Gewinn"};
        QTest::newRow("category") << int(rmKategorie)
                                  << QStringList{"I. Einnahmen", "Gesamt:", "II. Ausgaben", "Gesamt:", "III. Ergebnis",
                                                 "Gewinn/Verlust"};
    }
    void emptyPeriod()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, labels);
        insert({{"2023-06-01", "old", "K", "5.00", "19", 1}});
        const QStringList all = allTexts(build(TReportMode(mode), true));
        qsizetype at = 0;
        for (const QString& label : labels) {
            at = all.indexOf(label, at);
            QVERIFY2(at >= 0, qPrintable(label));
            ++at;
        }
        const QStringList amounts = all.filter(QStringLiteral("€"));
        QVERIFY(!amounts.isEmpty());
        QCOMPARE(amounts.count(euro("0,00")), amounts.size());
        QVERIFY(!all.contains("Januar 2024"));
    }

    // Without the bookings table the simplified statement shows zeros and
    // the statement by category stops after the header.
    void missingTable()
    {
        Store().Exec("DROP TABLE tab_buchungen");
        const QStringList simple = allTexts(build(rmSimple, true));
        QCOMPARE(simple.filter(QStringLiteral("€")).size(), 10);
        QCOMPARE(simple.filter(QStringLiteral("€")).count(euro("0,00")), 10);
        const QStringList kat = allTexts(build(rmKategorie, true));
        QCOMPARE(kat.last(), kZeitraum2024);
        const QStringList det = allTexts(build(rmDetail, false));
        QVERIFY(det.contains("Summe Betriebsausgaben"));
        QCOMPARE(det.last(), euro("0,00"));
    }

    // The same bookings give the same tax and net everywhere: the list (each
    // row and the sums of its rows), the tax calculator, the year summary's
    // gross, the figures of the statements and the three statements as
    // drawn. The rows include half-cent ties and bookings whose tax rounded
    // once over a sum differs from the sum of their own rounded tax.
    void agreement_data()
    {
        QTest::addColumn<QStringList>("ein");   // "stored amount@stored rate"
        QTest::addColumn<QStringList>("aus");
        QTest::addColumn<qint64>("taxEin");
        QTest::addColumn<qint64>("netEin");
        QTest::addColumn<qint64>("taxAus");
        QTest::addColumn<qint64>("netAus");
        // 3 cents at 19 % has a tax of 0.48 cents, which rounds to 0. Three such bookings give 0
        // tax and 9 net, whereas rounding once over the 9-cent sum would give 1 cent of tax.
        QTest::newRow("three 0,03 at 19 %, each without tax")
            << QStringList{"0.03@19", "0.03@19", "0.03@19"} << QStringList{} << qint64(0) << qint64(9) << qint64(0)
            << qint64(0);
        // The ties come from 0.03 at 20 % (tax 0.5) and 0.12 at 60 % (tax 4.5). The expected 5 = 1
        // + 5 - 1 matches rounding half-cent ties away from zero, also for the negative booking;
        // the expense gives 1 tax and 2 net.
        QTest::newRow("ties at 20 % and 60 %, both signs")
            << QStringList{"0.03@20", "0.12@60", "-0.03@20"} << QStringList{"0.03@20"} << qint64(5) << qint64(7)
            << qint64(1) << qint64(2);
        // 19 + 7 + 16 + 5 = 47.00 tax, which leaves 400.00 net; the expenses give 1.90 + 0.07 =
        // 1.97 tax and 11.00 net.
        QTest::newRow("German rates 19, 7, 16, 5")
            << QStringList{"119.00@19", "107.00@7", "116.00@16", "105.00@5"} << QStringList{"11.90@19", "1.07@7"}
            << qint64(4700) << qint64(40000) << qint64(197) << qint64(1100);
        // 100.00 at 10.7 % gives 966.58, rounded to 967; 0.05 at 19 % gives 0.80, rounded to 1;
        // and 33.33 at 12.5 % gives 370.33, rounded to 370. Together that is 1338 tax. An empty
        // rate counts as no tax.
        QTest::newRow("odd rates 10,7 and 12,5, no rate, zero rate")
            << QStringList{"100.00@10.7", "1.00@0", "0.05@19", "33.33@12.5"} << QStringList{"10.00@", "2.22@10.7"}
            << qint64(1338) << qint64(12100) << qint64(21) << qint64(1201);
        // 1190.00 at 19 % gives 190.00 tax, and 0.50 gives 7.98, rounded to 8 cents, for 190.08 in
        // all. The expenses are 7.00 tax on 107.00, and nothing on the 10.00 without a rate.
        QTest::newRow("income and expenses, a cent at 19 %")
            << QStringList{"1190.00@19", "0.50@19"} << QStringList{"107.00@7", "10.00@"} << qint64(19008)
            << qint64(100042) << qint64(700) << qint64(11000);
    }
    void agreement()
    {
        QFETCH(QStringList, ein);
        QFETCH(QStringList, aus);
        QFETCH(qint64, taxEin);
        QFETCH(qint64, netEin);
        QFETCH(qint64, taxAus);
        QFETCH(qint64, netAus);
        Bus rows;
        qint64 calcTax[2] = {0, 0}, calcNet[2] = {0, 0};
        // Kind 1 takes the income entries and kind 2 the expense entries; each entry is split at
        // "@" into stored amount and stored rate.
        for (int art : {1, 2})
            for (const QString& b : art == 1 ? ein : aus) {
                const QString amount = b.section('@', 0, 0);
                const QString rate = b.section('@', 1);
                rows.append({"2024-05-05", "x", "K", amount, rate, art});
                // The calculator (F10) on the same booking.
                qint64 g = 0, r = 0;
                // Both parsers must accept every form used here; otherwise the per-booking
                // expectations below would be meaningless.
                QVERIFY(CentsAusSpeicher(QStringView(amount), g));
                QVERIFY(SatzAusSpeicher(QStringView(rate), r));
                const TSteuerBetraege t = SteuerAusBrutto(g, r);
                // Tax and net always add up to the gross, including negative amounts and the
                // rounding ties.
                QCOMPARE(t.steuer + t.netto, g);
                // The text calculator is compared only for non-negative amounts that have a rate,
                // with the stored points turned into commas as they would be typed.
                if (g >= 0 && !rate.isEmpty()) {
                    const TSteuerTexte texte = BerechneSteuerTexte(PointToComma(amount), PointToComma(rate), true);
                    QCOMPARE(texte.steuer, FormatCents(t.steuer).trimmed());
                    QCOMPARE(texte.netto, FormatCents(t.netto).trimmed());
                }
                calcTax[art - 1] += t.steuer;
                calcNet[art - 1] += t.netto;
            }
        insert(rows);
        QCOMPARE(calcTax[0], taxEin);
        QCOMPARE(calcNet[0], netEin);
        QCOMPARE(calcTax[1], taxAus);
        QCOMPARE(calcNet[1], netAus);

        // The list: each row's tax column and net.
        TBuchungFilter filter;
        filter.buchId = kBuch;
        filter.jahr = 2024;
        std::optional<TGewinnSummen> listSums;
        qint64 listTax[2] = {0, 0}, listNet[2] = {0, 0};
        // The list for the book and year also fills its own sums.
        for (const TBuchungRow& row : LadeBuchungsliste(filter, &listSums)) {
            QCOMPARE(row.MwSt(), row.Anteil().Steuer);
            // Buchungsart - 1 picks the income or expense slot; only kinds 1 and 2 are stored in
            // this test.
            listTax[row.Buchungsart - 1] += row.MwSt();
            listNet[row.Buchungsart - 1] += row.Anteil().Netto;
        }
        QCOMPARE(listTax[0], taxEin);
        QCOMPARE(listNet[0], netEin);
        QCOMPARE(listTax[1], taxAus);
        QCOMPARE(listNet[1], netAus);
        // The year summary (gross) and the list's own sums.
        TGewinnSummen summary;
        QVERIFY(LadeGewinnSummen(kBuch, 2024, 0, summary));
        // The year summary holds gross figures only, so it must equal tax plus net.
        QCOMPARE(summary.Einnahmen, taxEin + netEin);
        QCOMPARE(summary.Ausgaben, taxAus + netAus);
        QVERIFY(listSums.has_value());
        QCOMPARE(listSums->Einnahmen, summary.Einnahmen);
        QCOMPARE(listSums->Ausgaben, summary.Ausgaben);

        // The statements' figures, with and without the bookings.
        for (bool mitBuchungen : {false, true}) {
            const TReportModell m =
                BaueReportModell(Store(), kBuch, QDate(2024, 1, 1), QDate(2024, 12, 31), {mitBuchungen, false});
            QCOMPARE(m.einnahmen.summe.steuer, taxEin);
            QCOMPARE(m.einnahmen.summe.netto, netEin);
            QCOMPARE(m.ausgaben.summe.steuer, taxAus);
            QCOMPARE(m.ausgaben.summe.netto, netAus);
            QCOMPARE(m.ergebnis.steuer, taxEin - taxAus);
            QCOMPARE(m.ergebnis.netto, netEin - netAus);
        }

        // The three statements as drawn.
        auto e = [](qint64 cents) { return BetragMitWaehrung(cents, QStringLiteral("€")); };
        // Returns the n texts that follow the first occurrence of label at or after from, or an
        // empty list when the label is missing, so the comparison fails visibly.
        auto after = [](const QStringList& all, const QString& label, int n, qsizetype from = 0) {
            const qsizetype at = all.indexOf(label, from);
            return at < 0 ? QStringList() : all.mid(at + 1, n);
        };
        const QStringList simple = allTexts(build(rmSimple, true));
        QCOMPARE(after(simple, "Summe Betriebseinnahmen", 2), QStringList({e(taxEin + netEin), e(netEin)}));
        QCOMPARE(after(simple, "Summe Betriebsausgaben", 2), QStringList({e(taxAus + netAus), e(netAus)}));
        QCOMPARE(after(simple, "Gewinn", 2),
                 QStringList({e(taxEin + netEin - taxAus - netAus), e(netEin - netAus)}));

        const QStringList kat = allTexts(build(rmKategorie, true));
        // The expense total is the first "Gesamt:" after the expenses heading.
        const qsizetype second = kat.indexOf("II. Ausgaben");
        QCOMPARE(after(kat, "Gesamt:", 3), QStringList({e(taxEin + netEin), e(taxEin), e(netEin)}));
        QCOMPARE(after(kat, "Gesamt:", 3, second), QStringList({e(taxAus + netAus), e(taxAus), e(netAus)}));
        QCOMPARE(after(kat, "Gewinn/Verlust", 3),
                 QStringList({e(taxEin + netEin - taxAus - netAus), e(taxEin - taxAus), e(netEin - netAus)}));

        const QStringList det = allTexts(build(rmDetail, true));
        // All bookings fall in May, and without income there is no income month total to look for.
        if (!ein.isEmpty())
            QCOMPARE(after(det, "Einnahmen Mai 2024   Brutto:", 3), QStringList({e(taxEin + netEin), "Netto:", e(netEin)}));
        QCOMPARE(after(det, "Summe Betriebseinnahmen   Brutto:", 3),
                 QStringList({e(taxEin + netEin), "Netto:", e(netEin)}));
        QCOMPARE(after(det, "Summe Betriebsausgaben   Brutto:", 3),
                 QStringList({e(taxAus + netAus), "Netto:", e(netAus)}));
        // The result block repeats "Betriebseinnahmen" and "Betriebsausgaben", so the search
        // starts at its heading.
        const qsizetype result = det.indexOf("III. Betriebsergebnis");
        QCOMPARE(after(det, "Betriebseinnahmen", 3, result), QStringList({e(taxEin + netEin), e(taxEin), e(netEin)}));
        QCOMPARE(after(det, "Betriebsausgaben", 3, result), QStringList({e(taxAus + netAus), e(taxAus), e(netAus)}));
        // The detailed statement's rows: their nets add up to the total.
        qint64 rowNets = 0;
        for (const QString& b : ein) {
            qint64 g = 0, r = 0;
            QVERIFY(CentsAusSpeicher(QStringView(b.section('@', 0, 0)), g));
            QVERIFY(SatzAusSpeicher(QStringView(b.section('@', 1)), r));
            const QString net = e(SteuerAnteil(TCents{g}, TRate{r}).Netto);
            QVERIFY2(det.contains(net), qPrintable(net));
            rowNets += SteuerAnteil(TCents{g}, TRate{r}).Netto;
        }
        QCOMPARE(rowNets, netEin);
    }

    // A booking with a stored value the program cannot read counts nowhere:
    // not in any statement (the detailed one does not print it either), the
    // year summary, the charts or the list's sums; every statement says it
    // left one out; every row a statement prints is in its total.
    void unreadable_data()
    {
        QTest::addColumn<QString>("datum");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("betrag");
        QTest::addColumn<QString>("steuer");
        // February 30th and month 13 are not valid dates, so the booking belongs to no month.
        QTest::newRow("no such day") << "2021-02-30" << 1 << "10.00" << "19";
        QTest::newRow("no such month") << "2021-13-01" << 2 << "10.00" << "19";
        // Kinds 3 and 0 are neither income nor expense.
        QTest::newRow("kind 3") << "2021-03-10" << 3 << "10.00" << "19";
        QTest::newRow("kind 0") << "2021-03-10" << 0 << "10.00" << "19";
        QTest::newRow("amount abc") << "2021-03-10" << 1 << "abc" << "19";
        QTest::newRow("rate x") << "2021-03-10" << 2 << "10.00" << "x";
    }
    void unreadable()
    {
        QFETCH(QString, datum);
        QFETCH(int, art);
        QFETCH(QString, betrag);
        QFETCH(QString, steuer);
        // The readable bookings give 1.00 + 119.00 = 120.00 income and 53.50 expenses; the row in
        // the middle is the one that must be left out.
        insert({{"2021-01-15", "Erste", "K", "1.00", "19", 1},
                {"2021-03-01", "Lesbar Ein", "K", "119.00", "19", 1},
                {datum, "Unlesbar", "K", betrag, steuer, art},
                {"2021-03-05", "Lesbar Aus", "K", "53.50", "7", 2}});
        const QDate von(2021, 1, 1), bis(2021, 12, 31);
        // The notice for one left-out booking must be the last text of each statement.
        const QString hinweis = UnlesbarHinweis(1);
        const QString ein = BetragMitWaehrung(12000, QStringLiteral("€"));
        const QString aus = BetragMitWaehrung(5350, QStringLiteral("€"));
        // The statements are checked both with and without the tax columns.
        for (bool steuerSpalten : {false, true}) {
            const QStringList simple = allTexts(build(rmSimple, steuerSpalten, von, bis));
            QCOMPARE(simple.at(simple.indexOf("Summe Betriebseinnahmen") + 1), ein);
            QCOMPARE(simple.at(simple.indexOf("Summe Betriebsausgaben") + 1), aus);
            QCOMPARE(simple.last(), hinweis);
            const QStringList kat = allTexts(build(rmKategorie, steuerSpalten, von, bis));
            QCOMPARE(kat.at(kat.indexOf("Gesamt:") + 1), ein);
            QCOMPARE(kat.at(kat.indexOf("Gesamt:", kat.indexOf("II. Ausgaben")) + 1), aus);
            QCOMPARE(kat.last(), hinweis);
            const TReportDocument detDoc = build(rmDetail, steuerSpalten, von, bis);
            const QStringList det = allTexts(detDoc);
            QVERIFY(!det.contains("Unlesbar"));
            QCOMPARE(det.last(), hinweis);
            const QString summe = steuerSpalten ? "Summe Betriebseinnahmen   Brutto:" : "Summe Betriebseinnahmen";
            QCOMPARE(det.at(det.indexOf(summe) + 1), ein);
            // The months' totals add up to the section's total.
            const QString jan = steuerSpalten ? "Einnahmen Januar 2021   Brutto:" : "Einnahmen Januar 2021";
            const QString mrz = steuerSpalten ? "Einnahmen März 2021   Brutto:" : "Einnahmen März 2021";
            // The January total of 1.00 and the March total of 119.00 make up the section's
            // 120.00.
            QCOMPARE(det.at(det.indexOf(jan) + 1), BetragMitWaehrung(100, QStringLiteral("€")));
            QCOMPARE(det.at(det.indexOf(mrz) + 1), BetragMitWaehrung(11900, QStringLiteral("€")));
        }
        // The year summary, the list's sums and the charts.
        TGewinnSummen summary;
        QVERIFY(LadeGewinnSummen(kBuch, 2021, 0, summary));
        QCOMPARE(summary.Einnahmen, qint64(12000));
        QCOMPARE(summary.Ausgaben, qint64(5350));
        TBuchungFilter filter;
        filter.buchId = kBuch;
        filter.jahr = 2021;
        std::optional<TGewinnSummen> listSums;
        const std::vector<TBuchungRow> liste = LadeBuchungsliste(filter, &listSums);
        QVERIFY(listSums.has_value());
        QCOMPARE(listSums->Einnahmen, qint64(12000));
        QCOMPARE(listSums->Ausgaben, qint64(5350));
        // The list still shows the booking (to be corrected); the export
        // leaves it out and counts it.
        QVERIFY(std::any_of(liste.begin(), liste.end(), [](const TBuchungRow& r) {
                // The list keeps the booking but marks it as not readable.
                return r.Buchungstext == "Unlesbar" && !r.Lesbar;
            }));
        int ausgelassen = -1;
        // The export takes the same rows, skips the unreadable one and reports how many it
        // skipped.
        const QByteArray csv = CsvExportDaten(liste, &ausgelassen);
        QCOMPARE(liste.size(), size_t(4));
        QCOMPARE(ausgelassen, 1);
        QVERIFY(!csv.contains("Unlesbar"));
        QVERIFY(csv.contains("Lesbar Ein") && csv.contains("Lesbar Aus"));
        TChartReihen monate;
        QVERIFY(LadeMonatsauswertung(kBuch, 2021, monate));
        qint64 chartEin = 0, chartAus = 0;
        // Adding up all months must give the same totals as the statements.
        for (int i = 0; i < monate.Count(); ++i) {
            chartEin += monate.Einnahmen[i];
            chartAus += monate.Ausgaben[i];
        }
        QCOMPARE(chartEin, qint64(12000));
        QCOMPARE(chartAus, qint64(5350));
        // Index 2 is March, counting from 0.
        QCOMPARE(monate.Einnahmen[2], qint64(11900));   // nothing moved into March from February
        TChartReihen jahre;
        // The comparison for the following year includes the year of the bookings among its
        // labels.
        QVERIFY(LadeJahresvergleich(kBuch, 2022, jahre));
        const qsizetype j = jahre.Labels.indexOf("2021");
        QVERIFY(j >= 0);
        QCOMPARE(jahre.Einnahmen[j], qint64(12000));
        QCOMPARE(jahre.Ausgaben[j], qint64(5350));
    }

    // Sums beyond the 64-bit cents: every statement, the year summary and
    // the charts report it in German instead of printing a blank or wrapped
    // figure.
    void overflow()
    {
        // Each amount is 5 × 10^18 cents; two of them make 10^19, more than a signed 64-bit
        // integer holds (about 9.22 × 10^18).
        insert({{"2024-05-01", "a", "K", "50000000000000000.00", "0", 1},
                {"2024-05-02", "b", "K", "50000000000000000.00", "0", 1}});
        for (int mode : {int(rmSimple), int(rmDetail), int(rmKategorie)}) {
            // Each statement must throw EStoreError with the overflow text; if a statement is
            // built without throwing, the test fails.
            try {
                build(TReportMode(mode), true);
                QFAIL("no error");
            } catch (const EStoreError& e) {
                QCOMPARE(e.Text(), UeberlaufText());
            }
        }
        TGewinnSummen summary;
        // The year summary and the monthly chart fail the same way.
        QVERIFY_THROWS_EXCEPTION(EStoreError, LadeGewinnSummen(kBuch, 2024, 0, summary));
        TChartReihen reihen;
        QVERIFY_THROWS_EXCEPTION(EStoreError, LadeMonatsauswertung(kBuch, 2024, reihen));
        // One of them alone fits.
        Store().Exec("DELETE FROM tab_buchungen WHERE Buchungstext='b'");
        QVERIFY(LadeGewinnSummen(kBuch, 2024, 0, summary));
        QCOMPARE(summary.Einnahmen, qint64(5000000000000000000));
        QVERIFY(allTexts(build(rmSimple, false)).contains(BetragMitWaehrung(5000000000000000000, "€")));
    }

    // Sums up to 99.999.999,99 €: no two texts of one line of the detailed
    // statement run into each other (month and section totals, the result
    // block), with and without tax.
    void wideSums_data()
    {
        QTest::addColumn<bool>("steuer");
        QTest::newRow("without tax") << false;
        QTest::newRow("with tax") << true;
    }
    void wideSums()
    {
        QFETCH(bool, steuer);
        // 49999999.99 + 50000000.00 = 99999999.99 of income against the same amount of expenses,
        // which gives the widest sums the layout allows.
        insert({{"2024-01-05", "Groß", "K", "49999999.99", "19", 1},
                {"2024-01-06", "Groß", "K", "50000000.00", "19", 1},
                {"2024-02-01", "Aus", "K", "99999999.99", "7", 2}});
        const TReportDocument doc = build(rmDetail, steuer);
        QVERIFY(findText(doc, euro("99.999.999,99")));
        // The result line shows either 0,00 or the full negative amount, depending on the columns;
        // the check accepts either form.
        QVERIFY(findText(doc, euro("-99.999.999,99")) || findText(doc, euro("0,00")));
        int lines = 0;
        for (const TReportPage& page : doc.pages) {
            QList<const TReportOp*> ops;
            for (const TReportOp& op : page.ops)
                if (op.kind == TReportOp::Text)
                    ops << &op;
            // Each amount text is checked against every other text on the same y. The left edge is
            // worked out from the alignment, and the two spans from left edge to left edge plus
            // width must not overlap.
            for (qsizetype i = 0; i < ops.size(); ++i) {
                const TReportOp& a = *ops[i];
                if (!a.text.endsWith(QStringLiteral("€")))
                    continue;
                ++lines;
                const int wa = textWidth(a.font.pointSize, a.font.bold, a.text);
                const int la = a.align == TReportAlign::Right ? a.x - wa : a.x;
                for (qsizetype k = 0; k < ops.size(); ++k) {
                    const TReportOp& b = *ops[k];
                    if (k == i || b.y != a.y)
                        continue;
                    const int wb = textWidth(b.font.pointSize, b.font.bold, b.text);
                    const int lb = b.align == TReportAlign::Right ? b.x - wb : b.x;
                    QVERIFY2(la + wa <= lb || lb + wb <= la,
                             qPrintable(QStringLiteral("\"%1\" and \"%2\" overlap").arg(a.text, b.text)));
                }
            }
        }
        // At least one amount must have been checked; otherwise the loop would pass without
        // checking anything.
        QVERIFY(lines > 0);
    }

    // A statement written as PDF and read back: one PDF page per page, the
    // paper and orientation kept, and a right-aligned amount ending where
    // it was anchored.
    void pdf_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("bookings");
        QTest::addColumn<QString>("amount");   // last word of a right-aligned amount
        // 3 × 1234.57 = 3703.71 is the income total on one page; 70 bookings give 86419.90 and
        // spill the landscape detail over several pages.
        QTest::newRow("simple, portrait") << int(rmSimple) << 3 << "3.703,71";
        QTest::newRow("detail, landscape, more pages") << int(rmDetail) << 70 << "86.419,90";
    }
    void pdf()
    {
        QFETCH(int, mode);
        QFETCH(int, bookings);
        QFETCH(QString, amount);
        Bus rows;
        for (int i = 0; i < bookings; ++i)
            rows.append({"2024-07-07", QStringLiteral("Posten %1").arg(i), "K", "1234.57", "19", 1});
        insert(rows);
        const TReportDocument doc = build(TReportMode(mode), false);
        QVERIFY(mode == rmSimple ? doc.pages.size() == 1 : doc.pages.size() > 1);
        const QString file = m_dir.filePath(QStringLiteral("report-%1.pdf").arg(mode));
        // The checks need the external pdftotext tool.
        WriteReportPdf(doc, file);

        QProcess p;
        // With -bbox, pdftotext writes HTML in which every page and every word carries its size or
        // box in points; waiting is limited to 30 seconds.
        p.start("pdftotext", {"-bbox", file, "-"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        static const QRegularExpression pageRe(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
        auto pages = pageRe.globalMatch(html);
        int count = 0;
        const bool landscape = mode == rmDetail;
        while (pages.hasNext()) {
            const auto m = pages.next();
            ++count;
            const double w = m.captured(1).toDouble();
            const double h = m.captured(2).toDouble();
            // A4 measures 595.28 × 841.89 points; landscape swaps the two, and each side may
            // differ by up to 1 point.
            QVERIFY2(std::abs(w - (landscape ? 841.89 : 595.28)) < 1, qPrintable(m.captured(0)));
            QVERIFY2(std::abs(h - (landscape ? 595.28 : 841.89)) < 1, qPrintable(m.captured(0)));
        }
        QCOMPARE(count, int(doc.pages.size()));
        // The gross income total: its currency sign ends at the anchor.
        const TReportOp* op = findText(doc, amount + QStringLiteral(" €"));
        QVERIFY(op);
        QCOMPARE(op->align, TReportAlign::Right);
        // Matches the amount word followed directly by the "€" word and captures the amount's box
        // together with the right edge of "€".
        const QRegularExpression wordRe(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" )re"
                                                       R"re(yMax="([\d.]+)">%1</word>\s*<word xMin="[\d.]+" )re"
                                                       R"re(yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">€</word>)re")
                                            .arg(QRegularExpression::escape(amount)));
        const auto m = wordRe.match(html);
        QVERIFY2(m.hasMatch(), qPrintable(amount));
        // Points per layout unit: 2540 units make one inch of 72 points.
        const double pt = 72.0 / 2540.0;
        // The right edge of "€" must lie within 1.5 points of the right-aligned anchor.
        QVERIFY2(std::abs(m.captured(5).toDouble() - op->x * pt) < 1.5, qPrintable(m.captured(0)));
        // The word box's top lies at the text's top (within the leading).
        QVERIFY2(std::abs(m.captured(2).toDouble() - op->y * pt) < 4, qPrintable(m.captured(0)));
    }

    void pdfCannotWrite()
    {
        TReportDocument doc = build(rmSimple, false);
        // The folder does not exist, so writing must fail.
        const QString file = m_dir.filePath("missing/dir/x.pdf");
        try {
            WriteReportPdf(doc, file);
            QFAIL("written into a missing folder");
        } catch (const EStoreError& e) {
            // The error has to be a file fault with the German message naming the path.
            QCOMPARE(e.Fault(), TStoreFault::FileError);
            QCOMPARE(e.Text(), QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden. Die Datei oder der "
                                              "Ordner ist nicht vorhanden.").arg(file));
        }
        // A failed write leaves no file behind.
        QVERIFY(!QFileInfo::exists(file));
    }
};

int main(int argc, char** argv)
{
    // Program globals are not reset here because init does that before every test function.
    PrivateHome home;
    QGuiApplication app(argc, argv);
    TestReports tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_reports.moc"
