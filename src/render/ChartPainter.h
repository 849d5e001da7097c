#pragma once
// Draws a TChartModel with QPainter onto any paint device (widget, image,
// printer, PDF). All sizes are in the painter's logical units, so the same
// call draws a crisp chart on a 2x image or a high-resolution screen.

#include "render/ChartModel.h"

#include <QRectF>
#include <vector>

class QPainter;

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

class TChartPainter {
public:
    // Slices of the first series: each takes the share of its absolute
    // value in the sum of all absolute values; points of value 0 get no
    // slice. Empty when every value is 0 (the pie is then drawn as an empty
    // disc, the legend still lists every point).
    static std::vector<TPieSliceGeometry> PieSlices(const TChartModel& model);

    static TChartLayout Layout(const TChartModel& model, const QRectF& target);

    // Paints the whole chart into target.
    static void Paint(QPainter& painter, const QRectF& target, const TChartModel& model);

private:
    static void PaintTitle(QPainter& painter, const TChartLayout& layout, const TChartModel& model);
    static void PaintPie(QPainter& painter, const TChartLayout& layout, const TChartModel& model);
    static void PaintLegend(QPainter& painter, const TChartLayout& layout, const TChartModel& model);
};
