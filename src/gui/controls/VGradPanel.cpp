#include "gui/controls/VGradPanel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

TVGradPanel::TVGradPanel(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(22);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVGradPanel::setCaption(const QString& text)
{
    if (m_caption == text)
        return;
    m_caption = text;
    update();
}

void TVGradPanel::setRightText(const QString& text)
{
    if (m_right == text)
        return;
    m_right = text;
    update();
}

void TVGradPanel::setRightTextSource(std::function<QString()> source, int intervalMs)
{
    m_source = std::move(source);
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, [this] {
            if (m_source)
                setRightText(m_source());
        });
    }
    m_timer->start(intervalMs);
    if (m_source)
        setRightText(m_source());
}

void TVGradPanel::setColors(const QColor& top, const QColor& bottom, const QColor& text)
{
    m_top = top;
    m_bottom = bottom;
    m_text = text;
    update();
}

void TVGradPanel::setBold(bool bold)
{
    m_bold = bold;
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
    g.setColorAt(0, m_top);
    g.setColorAt(1, m_bottom);
    p.fillRect(rect(), g);
    QFont f = font();
    f.setBold(m_bold);
    p.setFont(f);
    p.setPen(m_text);
    const QRect inner = rect().adjusted(8, 0, -8, 0);
    p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, m_caption);
    if (!m_right.isEmpty())
        p.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, m_right);
}
