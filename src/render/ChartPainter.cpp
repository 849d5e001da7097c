#include "render/ChartPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kMargin = 6;
constexpr double kTitlePixels = 13;
constexpr double kLegendPixels = 11;
constexpr double kLegendRowGap = 4;
constexpr double kLegendSwatch = 10;

QFont titleFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(int(kTitlePixels));
    f.setBold(true);
    return f;
}

QFont legendFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(int(kLegendPixels));
    return f;
}

// Angle between the line of sight and the plane of the pie, in degrees:
// 90 looking straight down, 0 edge-on.
double viewAngle(const TChartModel& model)
{
    const double a = 360.0 - double(std::clamp(model.Elevation, 270, 360));
    return a;
}

QColor pointColor(const TChartSeries& series, const TChartPoint& point)
{
    return point.Color.isValid() ? point.Color : series.Color;
}

QPointF onEllipse(const QRectF& r, double degrees)
{
    const double rad = qDegreesToRadians(degrees);
    return QPointF(r.center().x() + r.width() / 2 * std::cos(rad), r.center().y() - r.height() / 2 * std::sin(rad));
}

// The visible front wall of the pie between two angles (lo < hi, both in the
// lower half 180..360).
QPainterPath frontWall(const QRectF& top, double depth, double lo, double hi)
{
    const QRectF bottom = top.translated(0, depth);
    QPainterPath path;
    path.moveTo(onEllipse(top, lo));
    path.arcTo(top, lo, hi - lo);
    path.lineTo(onEllipse(bottom, hi));
    path.arcTo(bottom, hi, lo - hi);
    path.closeSubpath();
    return path;
}

int legendRows(const TChartModel& model)
{
    if (!model.ShowLegend)
        return 0;
    int rows = 0;
    if (model.Kind == TChartKind::Pie) {
        if (!model.Series.isEmpty())
            rows = int(model.Series.first().Points.size());
    } else {
        rows = int(model.Series.size());
    }
    return rows;
}
} // namespace

std::vector<TPieSliceGeometry> TChartPainter::PieSlices(const TChartModel& model)
{
    std::vector<TPieSliceGeometry> slices;
    if (model.Series.isEmpty())
        return slices;
    const QList<TChartPoint>& points = model.Series.first().Points;
    double total = 0;
    for (const TChartPoint& p : points)
        total += std::abs(p.Value);
    if (total <= 0)
        return slices;
    double start = 90.0;   // twelve o'clock, then clockwise
    for (int i = 0; i < points.size(); ++i) {
        const double value = std::abs(points[i].Value);
        if (value <= 0)
            continue;
        TPieSliceGeometry g;
        g.Point = i;
        g.StartAngle = start;
        g.SpanAngle = -360.0 * value / total;
        g.Negative = points[i].Value < 0;
        slices.push_back(g);
        start += g.SpanAngle;
    }
    return slices;
}

TChartLayout TChartPainter::Layout(const TChartModel& model, const QRectF& target)
{
    TChartLayout layout;
    const QRectF inner = target.adjusted(kMargin, kMargin, -kMargin, -kMargin);

    const QFontMetricsF tm(titleFont());
    const double titleHeight = model.Title.isEmpty() ? 0 : tm.height() + kMargin;
    layout.Title = QRectF(inner.left(), inner.top(), inner.width(), titleHeight);

    const QFontMetricsF lm(legendFont());
    const int rows = legendRows(model);
    const double rowHeight = std::max(lm.height(), kLegendSwatch) + kLegendRowGap;
    const double legendHeight = rows > 0 ? rows * rowHeight + kMargin : 0;
    layout.Legend = QRectF(inner.left(), inner.bottom() - legendHeight, inner.width(), legendHeight);

    const QRectF area(inner.left(), layout.Title.bottom() + kMargin, inner.width(),
                      std::max(0.0, layout.Legend.top() - layout.Title.bottom() - 2 * kMargin));
    const double tilt = qDegreesToRadians(viewAngle(model));
    const double ratio = std::max(0.05, std::sin(tilt));                  // height / width of the top face
    const double depthRatio = model.Depth3DPercent / 100.0 * std::cos(tilt); // visible depth / width
    const double width = std::max(0.0, std::min(area.width(), area.height() / (ratio + depthRatio)));
    layout.Depth = width * depthRatio;
    const double height = width * ratio;
    const double top = area.top() + (area.height() - height - layout.Depth) / 2;
    layout.Plot = QRectF(area.center().x() - width / 2, top, width, height);
    return layout;
}

void TChartPainter::Paint(QPainter& painter, const QRectF& target, const TChartModel& model)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(target, model.Background);
    const TChartLayout layout = Layout(model, target);
    PaintTitle(painter, layout, model);
    if (model.Kind == TChartKind::Pie)
        PaintPie(painter, layout, model);
    PaintLegend(painter, layout, model);
    painter.restore();
}

void TChartPainter::PaintTitle(QPainter& painter, const TChartLayout& layout, const TChartModel& model)
{
    if (model.Title.isEmpty())
        return;
    painter.setFont(titleFont());
    painter.setPen(model.TitleColor);
    painter.drawText(layout.Title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, model.Title);
}

void TChartPainter::PaintPie(QPainter& painter, const TChartLayout& layout, const TChartModel& model)
{
    const QRectF top = layout.Plot;
    if (top.width() <= 1 || top.height() <= 1)
        return;
    const std::vector<TPieSliceGeometry> slices = PieSlices(model);
    const QPen edge(QColor(255, 255, 255, 160), 0.8);

    if (slices.empty()) {
        // Nothing to divide: an empty disc keeps the place of the pie.
        const QColor empty(225, 225, 225);
        painter.setPen(QPen(QColor(190, 190, 190), 0.8));
        if (layout.Depth > 0) {
            painter.setBrush(empty.darker(115));
            painter.drawPath(frontWall(top, layout.Depth, 180, 360));
        }
        painter.setBrush(empty);
        painter.drawEllipse(top);
        return;
    }

    const TChartSeries& series = model.Series.first();

    // Front walls first: only the lower half of the rim faces the viewer, and
    // the wall pieces of different slices never overlap there.
    if (layout.Depth > 0) {
        for (const TPieSliceGeometry& s : slices) {
            const double lo = s.StartAngle + std::min(0.0, s.SpanAngle);
            const double hi = s.StartAngle + std::max(0.0, s.SpanAngle);
            const QColor c = pointColor(series, series.Points[s.Point]);
            for (const double shift : {-360.0, 0.0, 360.0}) {
                const double a = std::max(lo + shift, 180.0);
                const double b = std::min(hi + shift, 360.0);
                if (b - a <= 0.01)
                    continue;
                QLinearGradient shade(top.left(), 0, top.right(), 0);
                shade.setColorAt(0, c.darker(150));
                shade.setColorAt(0.4, c.darker(118));
                shade.setColorAt(1, c.darker(165));
                painter.setPen(Qt::NoPen);
                painter.setBrush(shade);
                painter.drawPath(frontWall(top, layout.Depth, a, b));
            }
        }
    }

    // Top faces.
    for (const TPieSliceGeometry& s : slices) {
        const QColor c = pointColor(series, series.Points[s.Point]);
        // A single slice is the whole disc, without a radius line.
        QPainterPath face;
        if (slices.size() == 1) {
            face.addEllipse(top);
        } else {
            face.moveTo(top.center());
            face.arcTo(top, s.StartAngle, s.SpanAngle);
            face.closeSubpath();
        }
        painter.setPen(edge);
        painter.setBrush(c);
        painter.drawPath(face);
        if (s.Negative) {
            // A loss: the same colour, hatched.
            painter.setPen(Qt::NoPen);
            painter.setBrush(QBrush(c.lighter(160), Qt::BDiagPattern));
            painter.drawPath(face);
        }
    }
}

void TChartPainter::PaintLegend(QPainter& painter, const TChartLayout& layout, const TChartModel& model)
{
    const int rows = legendRows(model);
    if (rows == 0)
        return;
    const QFont font = legendFont();
    const QFontMetricsF fm(font);
    const double rowHeight = std::max(fm.height(), kLegendSwatch) + kLegendRowGap;
    painter.setFont(font);

    // Labels on the left, values right-aligned; the block is as wide as the
    // pie but never narrower than its texts.
    double labelWidth = 0;
    double valueWidth = 0;
    for (int i = 0; i < rows; ++i) {
        const TChartSeries& series = model.Kind == TChartKind::Pie ? model.Series.first() : model.Series[i];
        const QString label = model.Kind == TChartKind::Pie ? series.Points[i].Label : series.Name;
        const QString value = model.Kind == TChartKind::Pie ? series.Points[i].ValueText : QString();
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(label));
        valueWidth = std::max(valueWidth, fm.horizontalAdvance(value));
    }
    const double needed = kLegendSwatch + 6 + labelWidth + 16 + valueWidth;
    const double width = std::min(layout.Legend.width(), std::max(needed, layout.Plot.width()));
    const double left = layout.Legend.center().x() - width / 2;

    for (int i = 0; i < rows; ++i) {
        const TChartSeries& series = model.Kind == TChartKind::Pie ? model.Series.first() : model.Series[i];
        QString label, value;
        QColor colour;
        if (model.Kind == TChartKind::Pie) {
            label = series.Points[i].Label;
            value = series.Points[i].ValueText;
            colour = pointColor(series, series.Points[i]);
        } else {
            label = series.Name;
            colour = series.Color;
        }
        const double y = layout.Legend.top() + kMargin / 2 + i * rowHeight;
        const QRectF swatch(left, y + (rowHeight - kLegendSwatch) / 2, kLegendSwatch, kLegendSwatch);
        painter.setPen(QPen(colour.darker(140), 0.8));
        painter.setBrush(colour);
        painter.drawRect(swatch);
        painter.setPen(Qt::black);
        const QRectF textRow(swatch.right() + 6, y, left + width - swatch.right() - 6, rowHeight);
        painter.drawText(textRow, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
        painter.drawText(textRow, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, value);
    }
}
