#pragma once
// A widget that shows one chart model, drawn by the chart painter.

#include "render/ChartModel.h"

#include <QImage>
#include <QWidget>

namespace zb {

class TChartView : public QWidget {
    Q_OBJECT
public:
    explicit TChartView(QWidget* parent = nullptr);

    void SetModel(const TChartModel& model);
    const TChartModel& Model() const { return FModel; }
    TChartModel& Model() { return FModel; }

    // The chart as the view shows it, at the device pixel ratio of the screen.
    QImage Grab() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TChartModel FModel;
};

} // namespace zb
