#pragma once
// The year summary beside the booking editor: income, expenses and profit of
// the open book in the chosen year or month, as a tilted 3D pie with legend.
// It has no interaction of its own; the booking page calls
// LadeGewinnermittlung whenever the figures may have changed.

#include "core/summary/Gewinnermittlung.h"
#include "render/ChartModel.h"

#include <QWidget>

namespace zb {

class TYearChart : public QWidget {
    Q_OBJECT
public:
    explicit TYearChart(QWidget* parent = nullptr);

    // Currency unit appended to the legend values (settings, e.g. "€").
    void SetWaehrung(const QString& waehrung);
    QString Waehrung() const { return FWaehrung; }

    // Rebuilds the chart from the store: title of the period, then the sums
    // of book buchId in year (month 0) or in month 1..12 of it, filtered by
    // kind. A missing bookings table leaves the chart empty with its title.
    // Database errors are passed on (EDatabaseError); the chart is then empty.
    void LadeGewinnermittlung(const QString& buchId, int year, int month, zb::TBuchungsartFilter filter);

    // Shows figures computed elsewhere.
    void SetData(int year, int month, const zb::TGewinnSummen& summen, zb::TBuchungsartFilter filter);
    // Empty chart with a title only ("Gewinnermittlung" before the first load).
    void Clear(const QString& title);

    const TChartModel& Model() const { return FModel; }
    QSize sizeHint() const override { return QSize(260, 215); }
    QSize minimumSizeHint() const override { return QSize(120, 120); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TChartModel FModel;
    QString FWaehrung = QStringLiteral("€");
};

} // namespace zb
