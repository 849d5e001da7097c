/*
 * Draws a TChartModel with QPainter, either as a pie with an optional 3D rim or as a line chart
 * with optional ribbon depth. For each kind, a layout struct is first computed from the model and
 * the target rectangle (Layout or LineLayout). That struct holds the title, legend and plot
 * rectangles and, for lines, tick values, point positions and label boxes. The paint functions
 * then draw from that layout and the model. Paint dispatches on Kind: a pie is drawn as title,
 * then pie, then legend, while PaintLine handles line charts. PieSlices turns the first series'
 * absolute values into start and span angles. Painter state is saved and restored around each
 * chart.
 */
#include "render/ChartPainter.h"

#include "core/money/Money.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace zb {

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
    // The elevation is clamped to 270..360 and measured back from 360: 315 gives 45, 270 gives 90,
    // and 360 gives 0. Values outside the range take the nearest end.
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
    // Qt angles run counter-clockwise from three o'clock while screen y grows downward, hence the
    // minus on the sine. 90 degrees gives the top centre of the ellipse.
    return QPointF(r.center().x() + r.width() / 2 * std::cos(rad), r.center().y() - r.height() / 2 * std::sin(rad));
}

// The visible front wall of the pie between two angles (lo < hi, both in the
// lower half 180..360).
QPainterPath frontWall(const QRectF& top, double depth, double lo, double hi)
{
    // The bottom ellipse is the top one moved down by depth. The path runs along the top arc from
    // lo to hi, drops to the bottom arc and returns along it from hi to lo.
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
    // A pie has one legend row per point of the first series, including zero points that get no
    // slice. A line chart has one row per series.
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
        // Zero points are skipped, so Point holds the index into the series' points, not the slice
        // number.
        if (value <= 0)
            continue;
        TPieSliceGeometry g;
        g.Point = i;
        g.StartAngle = start;
        // A negative span runs clockwise in Qt. Values 30, -10 and 60 (total 100) give spans -108,
        // -36 and -216, starting at 90, -18 and -54 and ending at -270.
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
    // An empty title takes no height, so the pie area begins right under the margin.
    const double titleHeight = model.Title.isEmpty() ? 0 : tm.height() + kMargin;
    layout.Title = QRectF(inner.left(), inner.top(), inner.width(), titleHeight);

    const QFontMetricsF lm(legendFont());
    const int rows = legendRows(model);
    const double rowHeight = std::max(lm.height(), kLegendSwatch) + kLegendRowGap;
    const double legendHeight = rows > 0 ? rows * rowHeight + kMargin : 0;
    // The legend is anchored to the bottom of the inner rectangle and grows upward with its rows.
    layout.Legend = QRectF(inner.left(), inner.bottom() - legendHeight, inner.width(), legendHeight);

    // The pie area lies between title and legend with a margin on each side, and its height is
    // never negative.
    const QRectF area(inner.left(), layout.Title.bottom() + kMargin, inner.width(),
                      std::max(0.0, layout.Legend.top() - layout.Title.bottom() - 2 * kMargin));
    const double tilt = qDegreesToRadians(viewAngle(model));
    // The top face's height-to-width ratio is the sine of the view angle. The floor of 0.05 keeps
    // an edge-on pie from flattening to nothing. At 45 degrees, ratio ≈ 0.707 and, with
    // Depth3DPercent 23, depthRatio ≈ 0.163.
    const double ratio = std::max(0.05, std::sin(tilt));                  // height / width of the top face
    const double depthRatio = model.Depth3DPercent / 100.0 * std::cos(tilt); // visible depth / width
    // Width is chosen so that face plus rim fill the area height. An area of 300 x 200 at 45
    // degrees gives width 200 / 0.870 ≈ 229.9, face height ≈ 162.5 and depth ≈ 37.4.
    const double width = std::max(0.0, std::min(area.width(), area.height() / (ratio + depthRatio)));
    layout.Depth = width * depthRatio;
    const double height = width * ratio;
    // Face and rim together are centred vertically in the area.
    const double top = area.top() + (area.height() - height - layout.Depth) / 2;
    layout.Plot = QRectF(area.center().x() - width / 2, top, width, height);
    return layout;
}

void TChartPainter::Paint(QPainter& painter, const QRectF& target, const TChartModel& model)
{
    if (model.Kind == TChartKind::Line) {
        PaintLine(painter, target, model);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(target, model.Background);
    const TChartLayout layout = Layout(model, target);
    PaintTitle(painter, layout, model);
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
    // A plot of a pixel or less draws no pie at all. Background, title and legend are still
    // painted by Paint.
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
            // The empty disc's wall covers the whole lower half, 180 to 360 degrees.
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
            // lo and hi order the angles regardless of the span's sign: start -18 with span -36
            // gives lo -54 and hi -18.
            const double lo = s.StartAngle + std::min(0.0, s.SpanAngle);
            const double hi = s.StartAngle + std::max(0.0, s.SpanAngle);
            const QColor c = pointColor(series, series.Points[s.Point]);
            // Slice angles run from 90 down to -270, so each part of the front wall comes into
            // 180..360 under one of the three shifts. With the slices above, the wall pieces come
            // out as 342..360 for the first, 306..342 for the second and 180..306 for the third.
            for (const double shift : {-360.0, 0.0, 360.0}) {
                const double a = std::max(lo + shift, 180.0);
                const double b = std::min(hi + shift, 360.0);
                if (b - a <= 0.01)
                    continue;
                // The horizontal gradient is lightest left of centre and darkest at the right, so
                // the rim reads as curved.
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
            // With one slice, a whole ellipse is drawn so no radius line crosses the disc.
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
    // The first pass only measures the widest label and the widest value, so every row can share
    // one column layout.
    for (int i = 0; i < rows; ++i) {
        const TChartSeries& series = model.Kind == TChartKind::Pie ? model.Series.first() : model.Series[i];
        const QString label = model.Kind == TChartKind::Pie ? series.Points[i].Label : series.Name;
        // Line charts have no value column; an empty text measures 0.
        const QString value = model.Kind == TChartKind::Pie ? series.Points[i].ValueText : QString();
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(label));
        valueWidth = std::max(valueWidth, fm.horizontalAdvance(value));
    }
    // The needed width is the swatch, a 6-pixel gap, the widest label, a 16-pixel gap and the
    // widest value.
    const double needed = kLegendSwatch + 6 + labelWidth + 16 + valueWidth;
    // The block is at least as wide as its texts or the pie, whichever is larger, but never wider
    // than the legend rectangle. It is centred in that rectangle.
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
        // Rows start half a margin below the legend's top edge.
        const double y = layout.Legend.top() + kMargin / 2 + i * rowHeight;
        const QRectF swatch(left, y + (rowHeight - kLegendSwatch) / 2, kLegendSwatch, kLegendSwatch);
        painter.setPen(QPen(colour.darker(140), 0.8));
        painter.setBrush(colour);
        painter.drawRect(swatch);
        painter.setPen(Qt::black);
        // Label and value share one text rectangle from the swatch to the block's right edge. Left
        // and right alignment keep them apart.
        const QRectF textRow(swatch.right() + 6, y, left + width - swatch.right() - 6, rowHeight);
        painter.drawText(textRow, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
        painter.drawText(textRow, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, value);
    }
}

// ------------------------------------------------------------ line charts

namespace {
constexpr double kLineTitleMargin = 10;   // above the title and below the subtitle
constexpr double kLineSideMargin = 4;
constexpr int kSubtitlePixels = 12;
constexpr int kAxisPixels = 12;
constexpr int kMarkPixels = 11;
constexpr double kPointHalf = 3;          // half the side of a point's square
constexpr double kDepthPercent = 14;      // depth of all bands, in percent of the plot width

QFont pixelFont(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A step of 1, 2, 2.5 or 5 times a power of ten, at least raw.
double niceStep(double raw)
{
    // Zero or negative input gives 1. Raw 3.2 becomes 5, and raw 0.23 becomes 0.25 (power 0.1,
    // factor 2.3 rounded up to 2.5).
    if (raw <= 0)
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / power;
    const double nice = f <= 1 ? 1 : f <= 2 ? 2 : f <= 2.5 ? 2.5 : f <= 5 ? 5 : 10;
    return nice * power;
}

int pointCount(const TChartModel& model)
{
    int n = 0;
    for (const TChartSeries& s : model.Series)
        n = std::max(n, int(s.Points.size()));
    return n;
}

QString pointLabel(const TChartModel& model, int i)
{
    // The label comes from the first series that has a point at i, so series of different lengths
    // still get a label for every column.
    for (const TChartSeries& s : model.Series)
        if (i < s.Points.size())
            return s.Points[i].Label;
    return QString();
}
} // namespace

double TLineChartLayout::YOf(double value) const
{
    // An empty range maps everything to the bottom edge and avoids dividing by zero.
    if (Maximum <= Minimum)
        return Plot.bottom();
    // With Minimum 0, Maximum 100, a plot bottom at 300 and a height of 200, the value 25 lands at
    // y = 250.
    return Plot.bottom() - (value - Minimum) / (Maximum - Minimum) * Plot.height();
}

QString TChartPainter::AxisText(double value)
{
    // German separators, at most two decimals, trailing zeros dropped.
    QString text = BetragAnzeige(qint64(std::llround(value * 100)));
    if (text.endsWith(QLatin1String(",00")))
        text.chop(3);
    else if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

TLineChartLayout TChartPainter::LineLayout(const TChartModel& model, const QRectF& target)
{
    TLineChartLayout layout;
    // The top keeps the title margin, while the sides and the bottom keep only the narrow side
    // margin.
    const QRectF inner = target.adjusted(kLineSideMargin, kLineTitleMargin, -kLineSideMargin, -kLineSideMargin);

    const QFontMetricsF tm(titleFont());
    const QFontMetricsF sm(pixelFont(kSubtitlePixels));
    const QFontMetricsF am(pixelFont(kAxisPixels));
    const QFontMetricsF mm(pixelFont(kMarkPixels));
    double y = inner.top();
    layout.Title = QRectF(inner.left(), y, inner.width(), model.Title.isEmpty() ? 0 : tm.height());
    y = layout.Title.bottom();
    layout.Subtitle = QRectF(inner.left(), y, inner.width(), model.Subtitle.isEmpty() ? 0 : sm.height());
    y = layout.Subtitle.bottom() + kLineTitleMargin;

    // Value range: always including 0, widened to whole steps.
    double lo = 0, hi = 0;
    for (const TChartSeries& s : model.Series)
        for (const TChartPoint& p : s.Points) {
            lo = std::min(lo, p.Value);
            hi = std::max(hi, p.Value);
        }
    // A chart whose values are all zero still gets the range 0 to 1.
    if (hi <= lo)
        hi = lo + 1;
    const double plotGuess = std::max(40.0, inner.bottom() - y - am.height() * 2);
    // Each tick needs about 2.2 axis text heights. The count stays between 2 and 10 even for very
    // small or very large targets.
    const int maxTicks = std::clamp(int(plotGuess / (am.height() * 2.2)), 2, 10);
    const double step = niceStep((hi - lo) / maxTicks);
    // The range is widened outward to whole steps, and the 1e-9 keeps exact multiples from moving
    // one step. With -30..170 and 5 ticks: step 50, range -50..200.
    lo = std::floor(lo / step + 1e-9) * step;
    hi = std::ceil(hi / step - 1e-9) * step;
    if (hi <= lo)
        hi = lo + step;
    layout.Minimum = lo;
    layout.Maximum = hi;
    double axisWidth = 0;
    // The tolerance keeps the top tick despite rounding in lo + i * step. The example above gives
    // six ticks: -50, 0, 50, 100, 150 and 200.
    for (int i = 0; lo + i * step <= hi + step * 1e-6; ++i) {
        const double v = lo + i * step;
        layout.Ticks << v;
        layout.TickTexts << AxisText(v);
        axisWidth = std::max(axisWidth, am.horizontalAdvance(layout.TickTexts.last()));
    }

    // The plot: room for the axis texts on the left, the point labels below,
    // the depth of the bands to the upper right and half a value label above
    // the highest point.
    const double top = y + (model.ShowMarks ? mm.height() + 2 * kPointHalf : am.height() / 2);
    const double bottom = inner.bottom() - am.height() - 4;
    const double left = inner.left() + axisWidth + 6;
    double right = inner.right();
    if (model.View3D) {
        const double angle = qDegreesToRadians(double(std::clamp(model.OrthoAngle, 0, 90)));
        double depth = std::max(0.0, (right - left)) * kDepthPercent / 100.0;
        // The depth is 14 % of the plot width but at most 40 % of its height. Its y part is
        // negative because the bands recede upward.
        depth = std::min(depth, std::max(0.0, bottom - top) * 0.4);
        layout.Depth = QPointF(depth * std::cos(angle), -depth * std::sin(angle));
        // The plot is narrowed by the horizontal depth so the back wall still fits inside the
        // target.
        right -= layout.Depth.x();
    }
    // The plot top moves down by the vertical depth, making room for the back wall above it. The
    // max calls keep the rectangle from turning inside out in a small target.
    layout.Plot = QRectF(QPointF(left, top - layout.Depth.y()), QPointF(std::max(left, right), std::max(top, bottom)));

    const int n = pointCount(model);
    for (int i = 0; i < n; ++i)
        layout.LabelX << layout.Plot.left() + (i + 0.5) * layout.Plot.width() / n;

    // Series bands: the first series in front.
    const int bands = std::max(1, int(model.Series.size()));
    for (int s = 0; s < model.Series.size(); ++s) {
        // Series s is moved back by s / bands of the full depth. With three series the shifts are
        // 0, 1/3 and 2/3, so the first series stands in front.
        const QPointF shift = layout.Depth * (double(s) / bands);
        QList<QPointF> points;
        QList<QRectF> marks;
        const TChartSeries& series = model.Series[s];
        for (int i = 0; i < series.Points.size(); ++i) {
            // A point takes the x of its column, so point i of every series lines up under label
            // i.
            const QPointF p(layout.LabelX[i] + shift.x(), layout.YOf(series.Points[i].Value) + shift.y());
            points << p;
            if (model.ShowMarks) {
                const double w = mm.horizontalAdvance(series.Points[i].ValueText) + 6;
                const double h = mm.height() + 2;
                // Each value box is centred over its point and sits 2 pixels above the point's
                // square.
                marks << QRectF(p.x() - w / 2, p.y() - kPointHalf - 2 - h, w, h);
            }
        }
        layout.Points << points;
        layout.Marks << marks;
    }
    return layout;
}

void TChartPainter::PaintLine(QPainter& painter, const QRectF& target, const TChartModel& model)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(target, model.Background);
    const TLineChartLayout layout = LineLayout(model, target);

    if (!model.Title.isEmpty()) {
        painter.setFont(titleFont());
        painter.setPen(model.TitleColor);
        painter.drawText(layout.Title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, model.Title);
    }
    if (!model.Subtitle.isEmpty()) {
        painter.setFont(pixelFont(kSubtitlePixels));
        painter.setPen(Qt::black);
        painter.drawText(layout.Subtitle, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, model.Subtitle);
    }

    const QRectF plot = layout.Plot;
    const QPointF depth = layout.Depth;
    // Grid lines on the back wall, with the left axis texts beside the front.
    painter.setFont(pixelFont(kAxisPixels));
    const QFontMetricsF am(painter.font());
    for (int i = 0; i < layout.Ticks.size(); ++i) {
        // Each grid line is drawn on the back wall, shifted by the depth, with a diagonal on the
        // left side wall when there is depth.
        const double y = layout.YOf(layout.Ticks[i]);
        painter.setPen(QPen(QColor(210, 210, 210), 0));
        if (!depth.isNull())
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.left(), y) + depth);
        painter.drawLine(QPointF(plot.left(), y) + depth, QPointF(plot.right(), y) + depth);
        painter.setPen(Qt::black);
        // Tick texts are right-aligned to end 6 pixels left of the front plot edge.
        const QRectF textRect(target.left(), y - am.height() / 2, plot.left() - 6 - target.left(), am.height());
        painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, layout.TickTexts[i]);
    }
    // Axes: left and bottom edge of the front plane, the zero line when the
    // range reaches below 0.
    painter.setPen(QPen(QColor(128, 128, 128), 0));
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    if (!depth.isNull())
        painter.drawLine(plot.bottomRight(), plot.bottomRight() + depth);
    // The range always includes 0. When the minimum is 0 the bottom axis is already the zero line,
    // so an extra line is drawn only for ranges reaching below 0.
    if (layout.Minimum < 0) {
        const double y0 = layout.YOf(0);
        painter.drawLine(QPointF(plot.left(), y0), QPointF(plot.right(), y0));
    }
    // Point labels under the bottom axis.
    painter.setPen(Qt::black);
    for (int i = 0; i < layout.LabelX.size(); ++i) {
        // Each label gets the width of one column, centred on its x.
        const double w = plot.width() / std::max<qsizetype>(1, layout.LabelX.size());
        const QRectF r(layout.LabelX[i] - w / 2, plot.bottom() + 3, w, am.height());
        painter.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, pointLabel(model, i));
    }

    // Series from back to front.
    const int bands = std::max(1, int(model.Series.size()));
    const QPointF bandDepth = depth / bands;
    // Drawing from the back series to the front lets the front bands cover the ones behind them.
    for (int s = int(model.Series.size()) - 1; s >= 0; --s) {
        const TChartSeries& series = model.Series[s];
        const QList<QPointF>& points = layout.Points[s];
        if (points.isEmpty())
            continue;
        const QColor colour = series.Color.isValid() ? series.Color : QColor(Qt::gray);
        if (!bandDepth.isNull()) {
            for (int i = 0; i + 1 < points.size(); ++i) {
                QPolygonF band;
                // The band joins a segment to its copy moved back by one band depth.
                band << points[i] << points[i + 1] << points[i + 1] + bandDepth << points[i] + bandDepth;
                // Rising segments show their top, falling ones their underside.
                const bool top = points[i + 1].y() <= points[i].y();
                painter.setPen(QPen(colour.darker(130), 0));
                painter.setBrush(top ? colour.lighter(115) : colour.darker(115));
                painter.drawPolygon(band);
            }
        }
        // Over ribbons the line is thinner; a flat chart uses a 2-pixel line.
        painter.setPen(QPen(colour, bandDepth.isNull() ? 2 : 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(points.data(), int(points.size()));
        painter.setPen(QPen(colour.darker(150), 0));
        painter.setBrush(colour);
        for (const QPointF& p : points)
            painter.drawRect(QRectF(p.x() - kPointHalf, p.y() - kPointHalf, 2 * kPointHalf, 2 * kPointHalf));
    }

    // Value labels last, so no line covers them.
    if (model.ShowMarks) {
        painter.setFont(pixelFont(kMarkPixels));
        for (int s = 0; s < model.Series.size(); ++s) {
            const TChartSeries& series = model.Series[s];
            // Marks and Points were built in the same loop, so mark i belongs to point i of the
            // same series.
            for (int i = 0; i < layout.Marks[s].size(); ++i) {
                const QRectF box = layout.Marks[s][i];
                painter.setPen(QPen(QColor(160, 160, 160), 0));
                painter.setBrush(model.MarkBackground);
                painter.drawRect(box);
                painter.setPen(Qt::black);
                painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, series.Points[i].ValueText);
            }
        }
    }

    if (model.BorderColor.isValid()) {
        painter.setPen(QPen(model.BorderColor, 1));
        painter.setBrush(Qt::NoBrush);
        // The frame is inset by half a pixel so the 1-pixel line lies fully inside the target.
        painter.drawRect(target.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.restore();
}

} // namespace zb
