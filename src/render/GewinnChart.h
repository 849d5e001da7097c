#pragma once
// The chart model of the year summary: income, expenses and profit of a
// period as a pie with legend values "#,##0.00 <currency unit>".

#include "core/summary/Gewinnermittlung.h"
#include "render/ChartModel.h"

namespace zb {

inline const QColor kFarbeEinnahmen {51, 153, 51};
inline const QColor kFarbeAusgaben {229, 20, 0};
inline const QColor kFarbeGewinn {27, 161, 226};

// "1.234,56 €": thousands separated, two decimals, a blank and the unit.
QString FormatChartValue(qint64 cents, const QString& waehrung);

// Slices by the kind filter: all three ("Einnahmen", "Ausgaben", "Gewinn"),
// or only the income or only the expense slice. With summen null (no
// bookings table) the chart has its title and no slices.
TChartModel MakeGewinnChart(const QString& title, const zb::TGewinnSummen* summen, zb::TBuchungsartFilter filter,
                            const QString& waehrung);

} // namespace zb
