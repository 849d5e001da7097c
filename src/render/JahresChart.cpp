/*
 * Builds the line chart model for the monthly and yearly comparison charts. The model gets a fixed
 * look (white background, border and title colours, 3D depth and angles, no legend), and the 3D
 * and value-mark switches come from the options. Each row label of the TChartReihen produces one
 * point in the income series and one in the expense series, and a profit point when profit is
 * shown.
 */
#include "render/JahresChart.h"

#include "render/GewinnChart.h"

namespace zb {

QString MonatsChartUntertitel(const QString& jahr)
{
    return QStringLiteral("Einnahmen und Ausgaben ") + jahr;
}

QString VergleichsChartUntertitel()
{
    return QStringLiteral("Jahresvergleich der Einnahmen und Ausgaben");
}

TChartModel MakeJahresChart(const QString& title, const QString& subtitle, const TChartReihen& reihen,
                            const TJahresChartOptionen& optionen, const QString& waehrung)
{
    TChartModel model;
    model.Kind = TChartKind::Line;
    model.Title = title;
    model.Subtitle = subtitle;
    model.Background = Qt::white;
    model.BorderColor = QColor(0x48, 0x6A, 0x84);
    model.TitleColor = QColor(0x0A, 0x1E, 0x65);
    model.ShowLegend = false;
    model.Depth3DPercent = 14;
    model.Elevation = 320;
    model.OrthoAngle = 25;
    model.View3D = optionen.View3D;
    model.ShowMarks = optionen.ShowMarks;

    TChartSeries ein {QStringLiteral("Einnahmen"), kFarbeEinnahmen, {}};
    TChartSeries aus {QStringLiteral("Ausgaben"), kFarbeAusgaben, {}};
    TChartSeries gewinn {QStringLiteral("Gewinn"), kFarbeGewinn, {}};
    auto point = [&](const QString& label, qint64 cents) {
        TChartPoint p;
        p.Label = label;
        p.Value = double(cents) / 100.0;   // geometry only; the text is exact
        p.ValueText = FormatChartValue(cents, waehrung);
        return p;
    };
    // Labels[i] is indexed directly, while value(i) yields 0 for an index past the end of
    // Einnahmen or Ausgaben, so a shorter amount list shows as zero points.
    for (int i = 0; i < reihen.Count(); ++i) {
        ein.Points << point(reihen.Labels[i], reihen.Einnahmen.value(i));
        aus.Points << point(reihen.Labels[i], reihen.Ausgaben.value(i));
        // Without ShowGewinn the profit series stays empty but is still appended below, so the
        // model always has three series in the order income, expenses, profit.
        if (optionen.ShowGewinn)
            gewinn.Points << point(reihen.Labels[i], reihen.Gewinn(i));
    }
    model.Series << ein << aus << gewinn;
    return model;
}

} // namespace zb
