// Year summary chart: sums of a period from the store, the pie geometry
// against those sums, the legend texts, and the drawn image at 1x and 2x.

#include "TestMain.h"

#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/summary/Gewinnermittlung.h"
#include "render/ChartPainter.h"
#include "render/GewinnChart.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtMath>
#include <cmath>

using namespace zb;

namespace {
// One row for insertBookings. A null datum stores an undated booking, and betrag is kept as the
// text the store holds. In the data rows art 1 is summed as Einnahmen and art 2 as Ausgaben.
struct Booking {
    QString buch;
    QVariant datum;   // "yyyy-MM-dd" or null
    QString betrag;   // storage form
    int art;
};
using Bookings = QList<Booking>;

// Inserts the bookings in order. A counter starting at 1 gives each one its id (BU00000001,
// BU00000002, …) and its Nummer. Columns not named here keep their table defaults, so category,
// text and tax stay empty.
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

// The images are written to ZB_TEST_OUTPUT_DIR, or to zb-test-output under the system temp folder
// when that variable is unset or empty. The folder is created if it is missing; the result of
// mkpath is not checked, and a failure only shows later when image.save fails.
QString outputDir()
{
    QString dir = qEnvironmentVariable("ZB_TEST_OUTPUT_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/zb-test-output");
    QDir().mkpath(dir);
    return dir;
}

// Colour of the top face at the middle of a slice, 60 % out from the centre.
QColor colourInSlice(const QImage& image, const TChartLayout& layout, const TPieSliceGeometry& s, qreal dpr)
{
    // Slice angles are degrees measured counterclockwise from the positive x axis, so a start of
    // 90 is the top. Example: start 90 with span -90 gives a middle of 45°, a point up and to the
    // right of the centre.
    const double mid = qDegreesToRadians(s.StartAngle + s.SpanAngle / 2);
    const QPointF c = layout.Plot.center();
    // The y offset is subtracted because image y grows downward. Half the width and half the
    // height are used separately, so the point also lies on the ellipse of a squashed pie.
    const QPointF p(c.x() + layout.Plot.width() / 2 * 0.6 * std::cos(mid),
                    c.y() - layout.Plot.height() / 2 * 0.6 * std::sin(mid));
    // Logical coordinates are scaled by dpr to reach the physical pixel. At 2x, the logical point
    // (100, 50) reads pixel (200, 100).
    return image.pixelColor(QPoint(int(p.x() * dpr), int(p.y() * dpr)));
}

// A tolerance of 6 per channel leaves room for antialiasing and shading. Alpha is not compared.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6
        && std::abs(a.blue() - b.blue()) <= 6;
}
} // namespace

class TestChart : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init()
    {
        // Each test function gets its own database file named after it. Removing it first keeps
        // rows from an earlier run out of the sums.
        const QString path = m_dir.filePath(QStringLiteral("%1.dbs").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        Store().Open(path);
        QVERIFY(CreateTables());
    }
    void cleanup() { Store().Close(); }

    void titles()
    {
        // Month 0 gives the title for the whole year; months 1 to 12 give the month name followed
        // by the year.
        QCOMPARE(GewinnTitel(2024, 0), QStringLiteral("Gewinnermittlung 2024"));
        QCOMPARE(GewinnTitel(2011, 3), QStringLiteral("März 2011"));
        QCOMPARE(GewinnTitel(2011, 12), QStringLiteral("Dezember 2011"));
    }

    void chart_data()
    {
        // filter 0 shows all three points, while 1 and 2 keep only Einnahmen or only Ausgaben.
        // labels and values are the expected legend, in order.
        QTest::addColumn<Bookings>("bookings");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("values");

        const QString B = QStringLiteral("RB00000001");
        const QString X = QStringLiteral("RB00000002");
        const QStringList all = {"Einnahmen", "Ausgaben", "Gewinn"};

        // Other books, other years, undated bookings and the edges of the
        // year do not leak into the sums; cents add up exactly.
        QTest::newRow("year") << Bookings {{B, "2024-01-01", "1000.00", 1}, {B, "2024-12-31", "190.50", 1},
                                           {B, "2024-06-15", "300.25", 2}, {B, "2023-12-31", "77.00", 1},
                                           {B, "2025-01-01", "88.00", 2}, {X, "2024-05-05", "999.99", 1},
                                           {B, QVariant(), "55.55", 1}, {B, "2024-03-03", "0.10", 2},
                                           {B, "2024-03-04", "0.20", 2}}
                              << 2024 << 0 << 0 << "Gewinnermittlung 2024" << all
                              << QStringList {"1.190,50 €", "300,55 €", "889,95 €"};
        // Only the March dates count here: 2500.00 + 100.00 of income and 400.00 of expense. The
        // 28 February and 1 April bookings fall outside the month.
        QTest::newRow("month") << Bookings {{B, "2011-02-28", "10.00", 1}, {B, "2011-03-01", "2500.00", 1},
                                            {B, "2011-03-31", "400.00", 2}, {B, "2011-04-01", "20.00", 2},
                                            {B, "2011-03-15", "100.00", 1}}
                               << 2011 << 3 << 0 << QString::fromUtf8("März 2011") << all
                               << QStringList {"2.600,00 €", "400,00 €", "2.200,00 €"};
        // 2024 is a leap year, so 29 February is inside the month and 1 March is not. With no
        // income, the profit is shown with a minus sign.
        QTest::newRow("leap February") << Bookings {{B, "2024-02-29", "12.34", 2}, {B, "2024-03-01", "1.00", 2}}
                                       << 2024 << 2 << 0 << "Februar 2024" << all
                                       << QStringList {"0,00 €", "12,34 €", "-12,34 €"};
        QTest::newRow("only expenses, all kinds") << Bookings {{B, "2020-05-01", "1234567.89", 2}}
                                                  << 2020 << 0 << 0 << "Gewinnermittlung 2020" << all
                                                  << QStringList {"0,00 €", "1.234.567,89 €", "-1.234.567,89 €"};
        // With a kind filter, the legend has the single point of that kind and no Gewinn.
        QTest::newRow("kind filter Ausgaben") << Bookings {{B, "2020-05-01", "50.00", 2}, {B, "2020-05-02", "70.00", 1}}
                                              << 2020 << 0 << 2 << "Gewinnermittlung 2020"
                                              << QStringList {"Ausgaben"} << QStringList {"50,00 €"};
        QTest::newRow("kind filter Einnahmen") << Bookings {{B, "2020-05-01", "50.00", 2}, {B, "2020-05-02", "70.00", 1}}
                                               << 2020 << 0 << 1 << "Gewinnermittlung 2020"
                                               << QStringList {"Einnahmen"} << QStringList {"70,00 €"};
        QTest::newRow("negative profit") << Bookings {{B, "2019-07-01", "1000.00", 1}, {B, "2019-08-01", "1500.00", 2}}
                                         << 2019 << 0 << 0 << "Gewinnermittlung 2019" << all
                                         << QStringList {"1.000,00 €", "1.500,00 €", "-500,00 €"};
        QTest::newRow("empty year") << Bookings {{B, "2019-07-01", "1000.00", 1}} << 2018 << 0 << 0
                                    << "Gewinnermittlung 2018" << all
                                    << QStringList {"0,00 €", "0,00 €", "0,00 €"};
    }

    void chart()
    {
        QFETCH(Bookings, bookings);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, filter);
        QFETCH(QString, title);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, values);

        insertBookings(bookings);
        TGewinnSummen summen;
        // The sums are always read for RB00000001, so the bookings of RB00000002 in the data rows
        // only test that other books are excluded.
        QVERIFY(LadeGewinnSummen(QStringLiteral("RB00000001"), year, month, summen));
        const TChartModel model = MakeGewinnChart(GewinnTitel(year, month), &summen, TBuchungsartFilter(filter),
                                                  QStringLiteral("€"));

        // Title and legend.
        QCOMPARE(model.Title, title);
        QCOMPARE(model.Series.size(), 1);
        const QList<TChartPoint>& points = model.Series.first().Points;
        QStringList gotLabels, gotValues;
        for (const TChartPoint& p : points) {
            gotLabels << p.Label;
            gotValues << p.ValueText;
        }
        QCOMPARE(gotLabels, labels);
        QCOMPARE(gotValues, values);

        // Each slice's angle is its share of the sum of the absolute cents.
        QList<qint64> cents;
        // The cents behind each expected label are looked up in the same order as the legend
        // points.
        for (const QString& l : labels)
            cents << (l == "Einnahmen" ? summen.Einnahmen : l == "Ausgaben" ? summen.Ausgaben : summen.Gewinn());
        // The total is taken over absolute values, so a negative profit still takes its share of
        // the circle.
        qint64 total = 0;
        for (qint64 c : cents)
            total += std::llabs(c);
        const std::vector<TPieSliceGeometry> slices = TChartPainter::PieSlices(model);
        // Slices start at the top and run clockwise with negative spans. Zero values get no slice,
        // so k moves only over the non-zero points, and s.Point leads back to the legend index.
        // Example "negative profit": 100000, 150000 and -50000 cents out of a total of 300000 give
        // spans -120, -180 and -60, ending at -270, which is 90 - 360.
        double start = 90;
        size_t k = 0;
        for (int i = 0; i < cents.size(); ++i) {
            if (cents[i] == 0)
                continue;
            QVERIFY(k < slices.size());
            const TPieSliceGeometry& s = slices[k++];
            QCOMPARE(s.Point, i);
            QCOMPARE(s.Negative, cents[i] < 0);
            QVERIFY(std::abs(s.StartAngle - start) < 1e-9);
            const double expected = -360.0 * double(std::llabs(cents[i])) / double(total);
            QVERIFY2(std::abs(s.SpanAngle - expected) < 1e-9,
                     qPrintable(QStringLiteral("slice %1: %2 instead of %3").arg(i).arg(s.SpanAngle).arg(expected)));
            start += s.SpanAngle;
        }
        // No slice may be left over beyond the non-zero points.
        QCOMPARE(k, slices.size());
        // A full circle is only expected when some value is non-zero. In "empty year" there are no
        // slices and start stays at 90.
        if (total > 0)
            QVERIFY(std::abs(start - (90 - 360)) < 1e-6);

        // Drawn at 1x and 2x: every positive slice shows its colour where the
        // geometry puts it; the files are kept for a look by eye.
        const QRectF logical(0, 0, 260, 215);
        for (const qreal dpr : {1.0, 2.0}) {
            // The image is sized in physical pixels. The device pixel ratio lets Paint keep
            // working in the 260×215 logical rectangle.
            QImage image((logical.size() * dpr).toSize(), QImage::Format_ARGB32);
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                TChartPainter::Paint(painter, logical, model);
            }
            // The corner pixel shows that Paint covers the white fill with its own background.
            QCOMPARE(image.pixelColor(QPoint(1, 1)), QColor(247, 247, 247));
            const TChartLayout layout = TChartPainter::Layout(model, logical);
            QVERIFY(layout.Plot.width() > 50);
            // The legend must sit below the plot, including the pie's depth.
            QVERIFY(layout.Legend.top() >= layout.Plot.bottom() + layout.Depth);
            for (const TPieSliceGeometry& s : slices) {
                // Negative slices and those narrower than 20° are not sampled. For a narrow slice
                // the sample point can fall near an edge.
                if (s.Negative || std::abs(s.SpanAngle) < 20)
                    continue;
                const QColor want = points[s.Point].Color;
                const QColor got = colourInSlice(image, layout, s, dpr);
                QVERIFY2(near(got, want), qPrintable(QStringLiteral("%1 at %2x: %3 instead of %4")
                                                         .arg(points[s.Point].Label)
                                                         .arg(dpr)
                                                         .arg(got.name(), want.name())));
            }
            const QString name = QStringLiteral("%1/chart-%2@%3x.png")
                                     .arg(outputDir(), QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'))
                                     .arg(int(dpr));
            QVERIFY(image.save(name));
        }
    }

    void missingTable_leavesTitleOnly()
    {
        // Without the table the load reports failure. The model built with null sums keeps only
        // the title and has no points and no slices.
        Store().Exec(QStringLiteral("DROP TABLE tab_buchungen"));
        TGewinnSummen summen;
        QVERIFY(!LadeGewinnSummen(QStringLiteral("RB00000001"), 2024, 0, summen));
        const TChartModel model = MakeGewinnChart(GewinnTitel(2024, 0), nullptr, TBuchungsartFilter::Alle,
                                                  QStringLiteral("€"));
        QCOMPARE(model.Title, QStringLiteral("Gewinnermittlung 2024"));
        QVERIFY(model.Series.first().Points.isEmpty());
        QVERIFY(TChartPainter::PieSlices(model).empty());
    }

    void unreadableAmounts_countAsZero()
    {
        const QString B = QStringLiteral("RB00000001");
        // "abc", "1.234.56", "" and "1e3" count as 0. ".5" is read as 50 cents, "5" as 500 cents
        // and "4." as 400 cents. A leading minus is kept, and 99999999999.99 still fits into
        // qint64 cents.
        insertBookings({{B, "2024-01-01", "abc", 1}, {B, "2024-01-02", "12.345", 1}, {B, "2024-01-03", "5", 1},
                        {B, "2024-01-04", "1.234.56", 1}, {B, "2024-01-05", "", 1}, {B, "2024-01-06", ".5", 1},
                        {B, "2024-01-07", "0.29", 1}, {B, "2024-01-08", "1e3", 1},
                        {B, "2024-02-01", "-2.50", 2}, {B, "2024-02-02", "0.1", 2}, {B, "2024-02-03", "0.2", 2},
                        {B, "2024-02-04", "99999999999.99", 2}, {B, "2024-02-05", "4.", 2}});
        TGewinnSummen summen;
        QVERIFY(LadeGewinnSummen(B, 2024, 0, summen));
        // Unreadable texts count 0; 12.345 rounds half away from zero to
        // 12,35; 0.29 stays 29 cents (not 28 through a binary float).
        QCOMPARE(summen.Einnahmen, qint64(1235 + 500 + 50 + 29));
        QCOMPARE(summen.Ausgaben, qint64(-250 + 10 + 20 + 9999999999999LL + 400));
    }

    void valueFormat_data()
    {
        // Values use a dot to group thousands, a comma before the cents, and the unit after a
        // space. The minus stays even below one euro, so -5 cents gives -0,05 €.
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "€" << "0,00 €";
        QTest::newRow("thousands") << qint64(123456789) << "€" << "1.234.567,89 €";
        QTest::newRow("negative") << qint64(-50000) << "EUR" << "-500,00 EUR";
        QTest::newRow("small negative") << qint64(-5) << "€" << "-0,05 €";
    }
    void valueFormat()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, unit);
        QFETCH(QString, text);
        QCOMPARE(FormatChartValue(cents, unit), text);
    }
};

int main(int argc, char** argv)
{
    // A PrivateHome is created before the application and lives until the tests have run.
    PrivateHome home;
    // A QGuiApplication is enough, since only QImage and QPainter are used and no widgets.
    QGuiApplication app(argc, argv);
    TestChart tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_chart.moc"
