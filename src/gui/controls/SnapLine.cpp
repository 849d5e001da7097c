/*
 * Draws a thin 8-pixel bar that toggles between open and closed on a left click. SetOpen is the
 * single path for changes: it repaints and emits Toggled only when the state really changes.
 */
#include "gui/controls/SnapLine.h"

#include <QMouseEvent>
#include <QPainter>

namespace zb {

TSnapLine::TSnapLine(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , FOrientation(orientation)
{
    setCursor(Qt::PointingHandCursor);
    if (orientation == Qt::Horizontal)
        setFixedHeight(8);
    else
        setFixedWidth(8);
}

void TSnapLine::SetOpen(bool open)
{
    // Setting the current state again returns early, so no Toggled signal is sent for it.
    if (open == FOpen)
        return;
    FOpen = open;
    update();
    emit Toggled(open);
}

void TSnapLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(223, 233, 245));
    p.setPen(QColor(126, 162, 206));
    if (FOrientation == Qt::Horizontal) {
        // The edge line along the top (or left) is drawn only while open.
        if (FOpen)
            p.drawLine(0, 0, width(), 0);
        // Two 30-pixel grip lines centred on the bar, at 3 and 5 pixels from its edge.
        const int mid = width() / 2;
        p.drawLine(mid - 15, 3, mid + 15, 3);
        p.drawLine(mid - 15, 5, mid + 15, 5);
    } else {
        if (FOpen)
            p.drawLine(0, 0, 0, height());
        const int mid = height() / 2;
        p.drawLine(3, mid - 15, 3, mid + 15);
        p.drawLine(5, mid - 15, 5, mid + 15);
    }
}

void TSnapLine::mouseReleaseEvent(QMouseEvent* event)
{
    // Acting on release, and only inside the bar, lets a press that is dragged off the bar cancel
    // the toggle.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        SetOpen(!FOpen);
}

} // namespace zb
