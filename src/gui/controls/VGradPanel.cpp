/*
 * Paints a 22-pixel bar with a top-to-bottom two-colour gradient, a left caption and an optional
 * right-aligned text. The right text can also come from a source function that a timer owned by
 * the panel polls at a set interval.
 */
#include "gui/controls/VGradPanel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace zb {

TVGradPanel::TVGradPanel(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(22);
    // paintEvent fills the whole rect with the gradient, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVGradPanel::SetCaption(const QString& text)
{
    // Unchanged text skips the repaint, which matters when the timer delivers the same string
    // every tick.
    if (FCaption == text)
        return;
    FCaption = text;
    update();
}

void TVGradPanel::setRightText(const QString& text)
{
    if (FRight == text)
        return;
    FRight = text;
    update();
}

void TVGradPanel::setRightTextSource(std::function<QString()> source, int intervalMs)
{
    FSource = std::move(source);
    // The timer and its connection are made once; later calls only swap the source and restart it
    // with the new interval.
    if (!FTimer) {
        FTimer = new QTimer(this);
        connect(FTimer, &QTimer::timeout, this, [this] {
            // An empty std::function would throw on call, so ticks without a source do nothing.
            if (FSource)
                setRightText(FSource());
        });
    }
    FTimer->start(intervalMs);
    // Fills the text at once instead of leaving it blank until the first tick.
    if (FSource)
        setRightText(FSource());
}

void TVGradPanel::setColors(const QColor& top, const QColor& bottom, const QColor& text)
{
    FTop = top;
    FBottom = bottom;
    FText = text;
    update();
}

void TVGradPanel::setBold(bool bold)
{
    FBold = bold;
    update();
}

QSize TVGradPanel::sizeHint() const
{
    return {200, 22};
}

void TVGradPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, FTop);
    g.setColorAt(1, FBottom);
    p.fillRect(rect(), g);
    QFont f = font();
    f.setBold(FBold);
    p.setFont(f);
    p.setPen(FText);
    // Both texts share the same 8-pixel inset on each side.
    const QRect inner = rect().adjusted(8, 0, -8, 0);
    p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, FCaption);
    if (!FRight.isEmpty())
        p.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, FRight);
}

} // namespace zb
