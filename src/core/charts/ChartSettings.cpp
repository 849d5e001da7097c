/*
 * Reads and writes the chart page's three view options in section CHART, each defaulting to true.
 * The currency unit is taken from the main settings rather than from this section.
 */
#include "core/charts/ChartSettings.h"

#include "core/AppState.h"
#include "core/IniFile.h"
#include "core/MainSettings.h"

namespace zb {

namespace {
const QString kSection = QStringLiteral("CHART");
const QString kView3D = QStringLiteral("View3D");
const QString kMarks = QStringLiteral("Marks");
const QString kProfit = QStringLiteral("Profit");
} // namespace

TChartEinstellungen ChartEinstellungenLesen(const TIniFile& ini)
{
    TChartEinstellungen e;
    e.Ansicht.View3D = ini.ReadBool(kSection, kView3D, true);
    e.Ansicht.ShowMarks = ini.ReadBool(kSection, kMarks, true);
    e.Ansicht.ShowGewinn = ini.ReadBool(kSection, kProfit, true);
    // The unit follows the same rule as everywhere else in the program.
    AppState state;
    // Reads the whole main-settings set into a throwaway AppState only to take its currency, so
    // the chart gets the same value and default as the rest of the program.
    ReadMainValues(ini, state);
    e.Waehrung = state.waehrung;
    return e;
}

void ChartAnsichtSchreiben(TIniFile& ini, const TChartAnsicht& ansicht)
{
    ini.WriteBool(kSection, kView3D, ansicht.View3D);
    ini.WriteBool(kSection, kMarks, ansicht.ShowMarks);
    ini.WriteBool(kSection, kProfit, ansicht.ShowGewinn);
}

} // namespace zb
