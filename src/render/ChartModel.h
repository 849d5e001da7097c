#pragma once
// What a chart shows, independent of how it is drawn: a title, the series
// with their points, and the look. The same model serves the pie of the year
// summary and, with more than one series over the same labels, the line
// charts of the yearly reports.

#include <QColor>
#include <QList>
#include <QString>

namespace zb {

enum class TChartKind {
    Pie,    // one series; each point is a slice
    Line,   // every series a line over the common point labels
};

struct TChartPoint {
    QString Label;        // slice name in the legend, or x-axis label
    double Value = 0;     // what the geometry is made from
    QString ValueText;    // the value as the legend shows it
    QColor Color;         // slice colour; invalid = the series colour
};

struct TChartSeries {
    QString Name;
    QColor Color;
    QList<TChartPoint> Points;
};

struct TChartModel {
    TChartKind Kind = TChartKind::Pie;
    QString Title;
    QColor TitleColor {10, 30, 101};
    QColor Background {247, 247, 247};
    bool ShowLegend = true;
    // Depth of the 3D body in percent of the pie's width; 0 draws it flat.
    int Depth3DPercent = 23;
    // Viewing elevation in degrees as the chart settings give it: 270 looks
    // straight down, 315 looks down at 45 degrees, 360 is edge-on.
    int Elevation = 315;
    QList<TChartSeries> Series;

    // Line charts only.
    QString Subtitle;                 // second title line, black
    QColor BorderColor;               // frame around the chart; invalid: none
    bool View3D = true;               // lines as ribbons one behind the other
    int OrthoAngle = 25;              // direction of the depth, degrees above the x axis
    bool ShowMarks = true;            // value labels at the points
    QColor MarkBackground {247, 247, 247, 204};
};

} // namespace zb
