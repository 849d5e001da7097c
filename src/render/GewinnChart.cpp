/*
 * Builds the pie model of the profit summary from cent sums, one series named after the title
 * whose points appear in the order income, expenses, profit. Each point carries a double value for
 * the slice size and an exact currency text for the legend. The kind filter decides which of the
 * three points are added.
 */
#include "render/GewinnChart.h"

#include "core/money/Money.h"

namespace zb {

QString FormatChartValue(qint64 cents, const QString& waehrung)
{
    return BetragMitWaehrung(cents, waehrung);
}

TChartModel MakeGewinnChart(const QString& title, const TGewinnSummen* summen, TBuchungsartFilter filter,
                            const QString& waehrung)
{
    TChartModel model;
    model.Kind = TChartKind::Pie;
    model.Title = title;
    TChartSeries series;
    series.Name = title;
    if (summen) {
        auto add = [&](const QString& label, qint64 cents, const QColor& colour) {
            TChartPoint p;
            p.Label = label;
            // 123456 cents become 1234.56 here, while the legend shows the amount formatted from
            // the cents themselves.
            p.Value = double(cents) / 100.0;   // geometry only; the text is exact
            p.ValueText = FormatChartValue(cents, waehrung);
            p.Color = colour;
            series.Points.append(p);
        };
        // Income is left out only for the Ausgaben filter, expenses only for Einnahmen, and profit
        // appears only for Alle.
        if (filter != TBuchungsartFilter::Ausgaben)
            add(QStringLiteral("Einnahmen"), summen->Einnahmen, kFarbeEinnahmen);
        if (filter != TBuchungsartFilter::Einnahmen)
            add(QStringLiteral("Ausgaben"), summen->Ausgaben, kFarbeAusgaben);
        if (filter == TBuchungsartFilter::Alle)
            add(QStringLiteral("Gewinn"), summen->Gewinn(), kFarbeGewinn);
    }
    // The series is appended even when summen is null, so the model always holds exactly one
    // series, possibly without points.
    model.Series.append(series);
    return model;
}

} // namespace zb
