// The two yearly charts: monthly and yearly sums from the store (exact
// cents, other books and years left out, the profit never below 0), the
// years offered and the first one chosen, the years of the comparison, and
// the line chart drawn from them: geometry, axis texts, the profit line
// and value labels switched off, and the drawn image at 1x and 2x.

#include "TestMain.h"

#include "core/charts/Jahresauswertung.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "render/ChartPainter.h"
#include "render/GewinnChart.h"
#include "render/JahresChart.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace zb;

namespace {
// B is the book every load in these tests asks for; rows booked under X exist only to check that
// another book's bookings are left out.
const QString B = QStringLiteral("RB00000001");
const QString X = QStringLiteral("RB00000002");

// One row for tab_buchungen as the tests write it; in the data and expectations below, art 1 lands
// in the income sums and art 2 in the expenses.
struct Booking {
    QString buch;
    QVariant datum;   // "yyyy-MM-dd" or null
    QString betrag;   // storage form
    int art;
};
using Bookings = QList<Booking>;
using Cents = QList<qint64>;

// Each booking gets a running number from 1, used both as the zero-padded id suffix and as Nummer,
// e.g. the third booking becomes "BU00000003" with Nummer "3"; ids only stay unique because init()
// starts every test with an empty store.
void insertBookings(const Bookings& bookings)
{
    int n = 0;
    for (const Booking& b : bookings) {
        ++n;
        Store().Exec(QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Betrag, "
                                    "Buchungsart) VALUES (:Id, :Buch, :Nr, :Datum, :Betrag, :Art)"),
                     {{"Id", QStringLiteral("BU%1").arg(n, 8, 10, QLatin1Char('0'))},
                      {"Buch", b.buch},
                      {"Nr", QString::number(n)},
                      {"Datum", b.datum},
                      {"Betrag", b.betrag},
                      {"Art", b.art}});
    }
}

// Company, tax office and description are written as empty strings; Startjahr is stored as the
// given text, which lets a test store an unreadable year such as "abc".
void insertBuch(const QString& id, const QString& name, const QString& startjahr)
{
    Store().Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID, Unternehmen_ID, Finanzamt_ID, Bezeichnung, "
                                "Startjahr, Beschreibung) VALUES (:Id, '', '', :Name, :Start, '')"),
                 {{"Id", id}, {"Name", name}, {"Start", startjahr}});
}

// Months are 1-based and must lie in 1..12; e.g. {{3, 30}} yields 30 at index 2 and zero in the
// other eleven entries.
Cents twelve(std::initializer_list<std::pair<int, qint64>> months)
{
    Cents c(12, 0);
    for (const auto& [m, v] : months)
        c[m - 1] = v;
    return c;
}

// Falls back to a folder under the system temp path when the variable is unset; mkpath makes sure
// the later image save has a folder to write into.
QString outputDir()
{
    QString dir = qEnvironmentVariable("ZB_TEST_OUTPUT_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/zb-test-output");
    QDir().mkpath(dir);
    return dir;
}

// Compares each RGB channel on its own and ignores alpha; e.g. (250, 250, 245) is near white with
// tolerance 10, (240, 255, 255) is not.
bool near(const QColor& a, const QColor& b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Builds the series directly, without the store, so the drawing tests do not depend on the
// database.
TChartReihen reihen(const QStringList& labels, const Cents& ein, const Cents& aus)
{
    TChartReihen r;
    r.Labels = labels;
    r.Einnahmen = ein;
    r.Ausgaben = aus;
    return r;
}
} // namespace

// Every test function works on its own database file, named after the function, inside one
// temporary folder that lives as long as the test object.
class TestYearChart : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init()
    {
        ResetProgramGlobals();
        // All data rows of one function share this path, and init() runs again for each row.
        const QString path = m_dir.filePath(QStringLiteral("%1.dbs").arg(QTest::currentTestFunction()));
        // Removing the file before opening gives each data row an empty store instead of the rows
        // left by the previous one.
        QFile::remove(path);
        Store().Open(path);
        QVERIFY(CreateTables());
    }
    // Closing here lets the next init() open a different file.
    void cleanup() { Store().Close(); }

    void monthSums_data()
    {
        QTest::addColumn<Bookings>("bookings");
        QTest::addColumn<Cents>("einnahmen");
        QTest::addColumn<Cents>("ausgaben");
        QTest::addColumn<Cents>("gewinn");

        // Only the first two income rows and the two March expenses count: 2023-12-31 and
        // 2025-01-01 fall outside 2024, X is another book and the undated row has no month. March
        // expenses are 0.10 + 0.20 = 30 cents exactly, giving a profit of -30.
        QTest::newRow("edges of the year, other book and year, undated, exact cents")
            << Bookings {{B, "2024-01-01", "1000.00", 1}, {B, "2024-12-31", "190.50", 1},
                         {B, "2024-03-03", "0.10", 2},    {B, "2024-03-04", "0.20", 2},
                         {B, "2023-12-31", "77.00", 1},   {B, "2025-01-01", "88.00", 2},
                         {X, "2024-05-05", "999.99", 1},  {B, QVariant(), "55.55", 1}}
            << twelve({{1, 100000}, {12, 19050}}) << twelve({{3, 30}})
            << twelve({{1, 100000}, {3, -30}, {12, 19050}});
        // June: 10000 - 25000 = -15000 cents; July: 30000 - 29999 = 1 cent.
        QTest::newRow("more expenses than income: the loss as negative profit")
            << Bookings {{B, "2024-06-01", "100.00", 1}, {B, "2024-06-02", "250.00", 2},
                         {B, "2024-07-01", "300.00", 1}, {B, "2024-07-09", "299.99", 2}}
            << twelve({{6, 10000}, {7, 30000}}) << twelve({{6, 25000}, {7, 29999}})
            << twelve({{6, -15000}, {7, 1}});
        QTest::newRow("no bookings: twelve zero months") << Bookings {} << Cents(12, 0) << Cents(12, 0)
                                                         << Cents(12, 0);
    }

    void monthSums()
    {
        QFETCH(Bookings, bookings);
        QFETCH(Cents, einnahmen);
        QFETCH(Cents, ausgaben);
        QFETCH(Cents, gewinn);
        insertBookings(bookings);
        TChartReihen r;
        QVERIFY(LadeMonatsauswertung(B, 2024, r));
        QCOMPARE(r.Labels, QStringList({"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov",
                                        "Dez"}));
        QCOMPARE(r.Einnahmen, einnahmen);
        QCOMPARE(r.Ausgaben, ausgaben);
        Cents profit;
        // The profit is read per month through Gewinn(i); in every row the expected values equal
        // income minus expenses.
        for (int i = 0; i < r.Count(); ++i)
            profit << r.Gewinn(i);
        QCOMPARE(profit, gewinn);
    }

    // The years are those of B's dated bookings, in ascending order; the start year is taken with
    // 2026 passed as the current year.
    void years_data()
    {
        QTest::addColumn<Bookings>("bookings");
        QTest::addColumn<QStringList>("years");
        QTest::addColumn<QString>("start");

        QTest::newRow("this year present") << Bookings {{B, "2026-02-01", "1.00", 1}, {B, "2019-02-01", "1.00", 2},
                                                         {B, "2026-03-01", "1.00", 1}, {X, "2020-01-01", "1.00", 1}}
                                            << QStringList {"2019", "2026"} << "2026";
        QTest::newRow("only later years: the latest") << Bookings {{B, "2028-02-01", "1.00", 1},
                                                                   {B, "2027-02-01", "1.00", 1}}
                                                      << QStringList {"2027", "2028"} << "2028";
        // X's booking and the undated one give B no year at all, so the list is empty and no start
        // year is chosen.
        QTest::newRow("no bookings") << Bookings {{X, "2026-01-01", "1.00", 1}, {B, QVariant(), "1.00", 1}}
                                     << QStringList {} << QString();
    }

    void years()
    {
        QFETCH(Bookings, bookings);
        QFETCH(QStringList, years);
        QFETCH(QString, start);
        insertBookings(bookings);
        const QStringList got = LadeChartJahre(B);
        QCOMPARE(got, years);
        // The current year is passed explicitly, so the result does not depend on the machine's
        // clock.
        QCOMPARE(StartChartJahr(got, 2026), start);
    }

    void comparison_data()
    {
        QTest::addColumn<QString>("startjahr");   // empty: no book row
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<Cents>("einnahmen");
        QTest::addColumn<Cents>("ausgaben");

        // Traced against the bookings in comparison(): 2024 income is 30.00 + 20.00 = 5000 cents,
        // 2025 expenses 70.00 = 7000, 2026 income 1.00 = 100; 2022 lies before the start year,
        // 2027 after 2026, and X's 5.00 is another book.
        QTest::newRow("start 2023: years before it left out") << "2023" << QStringList {"2023", "2024", "2025", "2026"}
                                                               << Cents {0, 5000, 0, 100} << Cents {0, 0, 7000, 0};
        QTest::newRow("start in the future: two years") << "2030" << QStringList {"2030", "2031"} << Cents {0, 0}
                                                         << Cents {0, 0};
        // Without a readable start year only 2025 and 2026 are compared, so the 2024 income drops
        // out as well.
        QTest::newRow("no book row: last year and this one") << "" << QStringList {"2025", "2026"} << Cents {0, 100}
                                                              << Cents {7000, 0};
        QTest::newRow("unreadable start year") << "abc" << QStringList {"2025", "2026"} << Cents {0, 100}
                                               << Cents {7000, 0};
    }

    void comparison()
    {
        QFETCH(QString, startjahr);
        QFETCH(QStringList, labels);
        QFETCH(Cents, einnahmen);
        QFETCH(Cents, ausgaben);
        // An empty start year means no tab_buecher row is written at all.
        if (!startjahr.isEmpty())
            insertBuch(B, "Laden", startjahr);
        insertBookings({{B, "2022-05-01", "999.00", 1}, {B, "2024-05-01", "30.00", 1}, {B, "2024-06-01", "20.00", 1},
                        {B, "2025-01-01", "70.00", 2}, {B, "2026-12-31", "1.00", 1}, {B, "2027-01-01", "8.00", 1},
                        {X, "2024-05-01", "5.00", 1}});
        TChartReihen r;
        QVERIFY(LadeJahresvergleich(B, 2026, r));
        QCOMPARE(r.Labels, labels);
        QCOMPARE(r.Einnahmen, einnahmen);
        QCOMPARE(r.Ausgaben, ausgaben);
    }

    // With the bookings table gone, every load reports failure instead of stopping the test.
    void missingTable()
    {
        Store().Exec(QStringLiteral("DROP TABLE tab_buchungen"));
        TChartReihen r;
        QVERIFY(!LadeMonatsauswertung(B, 2024, r));
        QCOMPARE(r.Einnahmen, Cents(12, 0));
        QVERIFY(!LadeJahresvergleich(B, 2026, r));
        // r still held the twelve months from the monthly load, so a count of 0 shows that the
        // failed comparison emptied it.
        QCOMPARE(r.Count(), 0);
        QVERIFY(LadeChartJahre(B).isEmpty());
    }

    // Model and geometry of the drawn chart.
    void model_data()
    {
        QTest::addColumn<bool>("gewinn");
        QTest::addColumn<bool>("marks");
        QTest::addColumn<bool>("view3d");
        QTest::newRow("all options") << true << true << true;
        QTest::newRow("no profit line, flat") << false << true << false;
        QTest::newRow("no value labels") << true << false << true;
    }

    // Checks the model and then the line layout for one set of options; values are in cents and
    // the displayed texts in German currency form.
    void model()
    {
        QFETCH(bool, gewinn);
        QFETCH(bool, marks);
        QFETCH(bool, view3d);
        // Profit per year: 123456 - 23456 = 100000 cents (1.000,00 €), 0 - 80000 = -80000 (-800,00
        // €), 50000 - 0 = 50000.
        const TChartReihen r = reihen({"2024", "2025", "2026"}, {123456, 0, 50000}, {23456, 80000, 0});
        // The options are passed as {view3d, marks, gewinn}, matching the three data columns in
        // reverse order.
        const TChartModel m = MakeJahresChart("Laden", VergleichsChartUntertitel(), r, {view3d, marks, gewinn},
                                              QStringLiteral("€"));
        QCOMPARE(m.Kind, TChartKind::Line);
        QCOMPARE(m.Subtitle, QStringLiteral("Jahresvergleich der Einnahmen und Ausgaben"));
        QCOMPARE(m.Series.size(), 3);
        QCOMPARE(m.Series[0].Color, QColor(0x33, 0x99, 0x33));
        QCOMPARE(m.Series[1].Color, QColor(0xE5, 0x14, 0x00));
        QCOMPARE(m.Series[2].Color, QColor(0x1B, 0xA1, 0xE2));
        QCOMPARE(m.Series[0].Points[0].ValueText, QStringLiteral("1.234,56 €"));
        QCOMPARE(m.Series[0].Points[0].Label, QStringLiteral("2024"));
        // Without the profit line the third series still exists but holds no points.
        QCOMPARE(m.Series[2].Points.size(), gewinn ? 3 : 0);
        if (gewinn) {
            QCOMPARE(m.Series[2].Points[0].ValueText, QStringLiteral("1.000,00 €"));
            // A loss year shows the loss, in the geometry and the label.
            QCOMPARE(m.Series[2].Points[1].Value, -800.0);
            QCOMPARE(m.Series[2].Points[1].ValueText, QStringLiteral("-800,00 €"));
        }

        const QRectF target(0, 0, 700, 420);
        const TLineChartLayout l = TChartPainter::LineLayout(m, target);
        QVERIFY(target.contains(l.Plot));
        // A flat chart has a null depth offset; only the 3D view shifts the back of the chart.
        QCOMPARE(l.Depth.isNull(), !view3d);
        if (view3d) {
            QVERIFY(l.Depth.x() > 0);
            QVERIFY(l.Depth.y() < 0);   // the back lies up and to the right
        }
        // The range holds 0, the highest value and, with the profit line,
        // the loss; the axis texts read like "#,##0.##".
        QCOMPARE(l.Minimum <= -800.0, gewinn);
        if (!gewinn)
            QCOMPARE(l.Minimum, 0.0);
        QVERIFY(l.Maximum >= 1234.56);
        QCOMPARE(l.TickTexts.first(), TChartPainter::AxisText(l.Minimum));
        QVERIFY(l.TickTexts.contains(QStringLiteral("0")));
        QCOMPARE(l.TickTexts.last(), TChartPainter::AxisText(l.Maximum));
        // Points: the first series in front, each point over its label, a
        // higher value higher up, zero on the zero line (the bottom edge
        // without losses), a loss below it.
        QCOMPARE(l.Points[0].size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(l.Points[0][i].x(), l.LabelX[i]);
        QCOMPARE(l.Points[0][1].y(), l.YOf(0));
        if (!gewinn)
            QCOMPARE(l.YOf(0), l.Plot.bottom());
        if (gewinn) {
            // The profit series is expected to sit two thirds of the depth's y offset away from
            // the plain value position; in the flat case Depth is null and the shift is 0.
            const double shift = l.Depth.y() * 2.0 / 3.0;
            QCOMPARE(l.Points[2][1].y(), l.YOf(-800.0) + shift);
            QVERIFY(l.Points[2][1].y() > l.YOf(0) + shift);
        }
        QVERIFY(l.Points[0][0].y() < l.Points[0][2].y());
        QCOMPARE(l.Points[0][0].y(), l.YOf(1234.56));
        QCOMPARE(l.Points[2].isEmpty(), !gewinn);
        // Value labels sit above their points.
        QCOMPARE(l.Marks[0].size(), marks ? 3 : 0);
        if (marks)
            QVERIFY(l.Marks[0][0].bottom() < l.Points[0][0].y());
    }

    // German separators, with no trailing zeros: 12000 reads "12.000" and -2500.5 reads
    // "-2.500,5".
    void axisTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("thousands") << 12000.0 << "12.000";
        QTest::newRow("fraction") << 0.25 << "0,25";
        QTest::newRow("negative") << -2500.5 << "-2.500,5";
    }

    void axisTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(TChartPainter::AxisText(value), text);
    }

    // The drawn image: each series' colour at its points, at 1x and 2x.
    void rendered_data()
    {
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<bool>("view3d");
        QTest::newRow("1x flat") << qreal(1) << false;
        QTest::newRow("2x flat") << qreal(2) << false;
        QTest::newRow("1x 3D") << qreal(1) << true;
        QTest::newRow("2x 3D") << qreal(2) << true;
    }

    // Paints the chart into an image at device pixel ratio 1 and 2 and probes single pixels
    // against the layout computed for the same logical rectangle.
    void rendered()
    {
        QFETCH(qreal, dpr);
        QFETCH(bool, view3d);
        const TChartReihen r = reihen({"Jan", "Feb", "Mrz", "Apr"}, {100000, 20000, 60000, 0},
                                      {10000, 90000, 10000, 40000});
        // The options are 3D per row, value labels off and the profit line on, so no label covers
        // a point's square.
        const TChartModel m = MakeJahresChart("Laden", MonatsChartUntertitel("2024"), r, {view3d, false, true},
                                              QStringLiteral("€"));
        const QSize size(640, 400);
        // The image is sized in device pixels and filled black, so a spot left unpainted cannot
        // pass as the white background.
        QImage image(size * dpr, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::black);
        {
            // The painter lives in its own scope and ends before the save, so all painting is
            // finished when the image is written.
            QPainter p(&image);
            TChartPainter::Paint(p, QRectF(QPointF(0, 0), QSizeF(size)), m);
        }
        const QString name = QStringLiteral("yearchart-%1x-%2.png").arg(dpr).arg(view3d ? "3d" : "flat");
        QVERIFY(image.save(outputDir() + QLatin1Char('/') + name));

        // The layout is in logical coordinates; each probe multiplies by dpr to reach the device
        // pixel.
        const TLineChartLayout l = TChartPainter::LineLayout(m, QRectF(QPointF(0, 0), QSizeF(size)));
        // The frame is #486A84, the background white.
        QVERIFY(near(image.pixelColor(QPoint(int(size.width() / 2 * dpr), int(size.height() - 2) * dpr)), Qt::white, 10));
        QVERIFY(near(image.pixelColor(QPoint(int(size.width() / 2 * dpr), 0)), QColor(0x48, 0x6A, 0x84), 30));
        // A point's square in the series colour: income at Jan, expenses at
        // Feb, profit at Mrz (where the bands of the lines do not cross).
        const QList<QPair<int, int>> probes {{0, 0}, {1, 1}, {2, 2}};
        for (const auto& [series, point] : probes) {
            const QPointF p = l.Points[series][point];
            const QColor got = image.pixelColor(QPoint(int(p.x() * dpr), int(p.y() * dpr)));
            QVERIFY2(near(got, m.Series[series].Color, 60),
                     qPrintable(QStringLiteral("series %1: %2").arg(series).arg(got.name())));
        }
    }
};

// A QGuiApplication is created because the tests paint text with QPainter onto QImage, and it is
// created after PrivateHome.
int main(int argc, char** argv)
{
    PrivateHome home;
    QGuiApplication app(argc, argv);
    TestYearChart tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_yearchart.moc"
