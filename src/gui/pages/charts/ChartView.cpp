/*
 * Holds one TChartModel and draws it with TChartPainter, on screen and into an image; SetModel
 * replaces the whole model and schedules a repaint.
 */
#include "gui/pages/charts/ChartView.h"

#include "render/ChartPainter.h"

#include <QPainter>

namespace zb {

TChartView::TChartView(QWidget* parent)
    : QWidget(parent)
{
    FModel.Kind = TChartKind::Line;
    FModel.Background = Qt::white;
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChartView::SetModel(const TChartModel& model)
{
    FModel = model;
    update();
}

QImage TChartView::Grab() const
{
    const qreal dpr = devicePixelRatioF();
    // Sized in device pixels, e.g. 400×300 at ratio 2 gives 800×600, while painting uses the
    // logical size.
    QImage image((QSizeF(size()) * dpr).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    QPainter painter(&image);
    TChartPainter::Paint(painter, QRectF(QPointF(0, 0), QSizeF(size())), FModel);
    return image;
}

void TChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TChartPainter::Paint(painter, QRectF(rect()), FModel);
}

} // namespace zb
