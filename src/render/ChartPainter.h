#pragma once
// Draws a TChartModel with QPainter onto any paint device (widget, image,
// printer, PDF). All sizes are in the painter's logical units, so the same
// call draws a crisp chart on a 2x image or a high-resolution screen.

#include "render/ChartModel.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <vector>

class QPainter;

namespace zb {

// One slice of a pie in Qt's angle convention: degrees, counter-clockwise,
// 0 at three o'clock. Slices run clockwise from twelve o'clock in point order.
struct TPieSliceGeometry {
    int Point = -1;        // index into the series' points
    double StartAngle = 0;
    double SpanAngle = 0;  // negative: clockwise
    bool Negative = false; // drawn from the absolute value, marked as a loss
};

// Where the parts of a chart go inside the target rectangle.
struct TChartLayout {
    QRectF Title;
    QRectF Plot;       // the ellipse of the pie's top face
    double Depth = 0;  // height of the 3D body below the top face
    QRectF Legend;
};

// Where the parts of a line chart go inside the target rectangle. Points
// are on the front edge of their series' band; in 3D each series has a band
// of its own, the first series in front.
struct TLineChartLayout {
    QRectF Title;
    QRectF Subtitle;
    QRectF Plot;             // the front plane of the value area
    QPointF Depth;           // offset from the front plane to the back wall (0 in 2D)
    double Minimum = 0;      // value at the bottom of the plot
    double Maximum = 0;      // value at the top of the plot
    QList<double> Ticks;     // values of the left axis labels, ascending
    QStringList TickTexts;   // those values as "#,##0.##"
    QList<double> LabelX;    // x of each point label (front plane)
    QList<QList<QPointF>> Points; // per series, per point (empty for a series without points)
    QList<QList<QRectF>> Marks;   // value label boxes, parallel to Points (empty when hidden)

    // y of a value on the front plane.
    double YOf(double value) const;
};

class TChartPainter {
public:
    // Slices of the first series: each takes the share of its absolute
    // value in the sum of all absolute values; points of value 0 get no
    // slice. Empty when every value is 0 (the pie is then drawn as an empty
    // disc, the legend still lists every point).
    static std::vector<TPieSliceGeometry> PieSlices(const TChartModel& model);

    static TChartLayout Layout(const TChartModel& model, const QRectF& target);
    static TLineChartLayout LineLayout(const TChartModel& model, const QRectF& target);

    // Left axis text of a value: thousands separated, at most two decimals.
    static QString AxisText(double value);

    // Paints the whole chart into target.
    static void Paint(QPainter& painter, const QRectF& target, const TChartModel& model);

private:
    static void PaintTitle(QPainter& painter, const TChartLayout& layout, const TChartModel& model);
    static void PaintPie(QPainter& painter, const TChartLayout& layout, const TChartModel& model);
    static void PaintLine(QPainter& painter, const QRectF& target, const TChartModel& model);
    static void PaintLegend(QPainter& painter, const TChartLayout& layout, const TChartModel& model);
};

} // namespace zb
