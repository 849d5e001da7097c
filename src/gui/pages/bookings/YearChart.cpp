/*
 * Builds a profit pie model through MakeGewinnChart and paints it with TChartPainter, and every
 * change of model calls update() for a repaint. The currency is read only when a model is built,
 * so SetWaehrung takes effect at the next Clear or SetData.
 */
#include "gui/pages/bookings/YearChart.h"

#include "render/ChartPainter.h"
#include "render/GewinnChart.h"

#include <QPainter>

namespace zb {

TYearChart::TYearChart(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Chart1"));
    Clear(QStringLiteral("Gewinnermittlung"));
}

void TYearChart::SetWaehrung(const QString& waehrung)
{
    FWaehrung = waehrung;
}

void TYearChart::Clear(const QString& title)
{
    FModel = MakeGewinnChart(title, nullptr, TBuchungsartFilter::Alle, FWaehrung);
    update();
}

void TYearChart::SetData(int year, int month, const TGewinnSummen& summen, TBuchungsartFilter filter)
{
    FModel = MakeGewinnChart(GewinnTitel(year, month), &summen, filter, FWaehrung);
    update();
}

void TYearChart::LadeGewinnermittlung(const QString& buchId, int year, int month, TBuchungsartFilter filter)
{
    const QString title = GewinnTitel(year, month);
    // Clearing first leaves the titled empty chart when the sums cannot be read or an error is
    // thrown.
    Clear(title);
    TGewinnSummen summen;
    if (LadeGewinnSummen(buchId, year, month, summen))
        SetData(year, month, summen, filter);
}

void TYearChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TChartPainter::Paint(painter, QRectF(rect()), FModel);
}

} // namespace zb
