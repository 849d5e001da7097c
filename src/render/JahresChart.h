#pragma once
// The line chart models of the two yearly charts: income, expenses and
// (optionally) profit per month of a year or per year of a book.

#include "core/charts/Jahresauswertung.h"
#include "render/ChartModel.h"

namespace zb {

struct TJahresChartOptionen {
    bool View3D = true;       // settings CHART/View3D
    bool ShowMarks = true;    // settings CHART/Marks
    bool ShowGewinn = true;   // settings CHART/Profit
};

// "Einnahmen und Ausgaben 2024"
QString MonatsChartUntertitel(const QString& jahr);
// "Jahresvergleich der Einnahmen und Ausgaben"
QString VergleichsChartUntertitel();

// Three series "Einnahmen", "Ausgaben", "Gewinn" (the last one without
// points when the profit is not shown) over the labels of the rows; the
// value texts read like amounts ("1.234,56 €").
TChartModel MakeJahresChart(const QString& title, const QString& subtitle, const zb::TChartReihen& reihen,
                            const TJahresChartOptionen& optionen, const QString& waehrung);

} // namespace zb
