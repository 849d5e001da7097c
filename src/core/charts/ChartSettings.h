#pragma once
// How the yearly charts look, as the user left them: the three view
// options of section CHART and the currency unit of the value labels.

#include <QString>

namespace zb {

class TIniFile;

// The options the user toggles on the chart page.
struct TChartAnsicht {
    bool View3D = true;       // CHART/View3D
    bool ShowMarks = true;    // CHART/Marks
    bool ShowGewinn = true;   // CHART/Profit
};

struct TChartEinstellungen {
    TChartAnsicht Ansicht;
    QString Waehrung = QStringLiteral("€");   // CONFIG/Waehrung, never blank
};

// Missing keys give the defaults above.
TChartEinstellungen ChartEinstellungenLesen(const TIniFile& ini);

// Writes the three CHART keys (the currency belongs to the main settings).
void ChartAnsichtSchreiben(TIniFile& ini, const TChartAnsicht& ansicht);

} // namespace zb
