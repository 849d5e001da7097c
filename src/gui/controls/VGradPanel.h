#pragma once
// Panel with a vertical colour gradient and a left-aligned caption; used for
// header bars and status lines. An optional right-hand text (e.g. the date)
// can be kept current by a timer.

#include <QColor>
#include <QWidget>
#include <functional>

class QTimer;

class TVGradPanel : public QWidget {
    Q_OBJECT
public:
    explicit TVGradPanel(QWidget* parent = nullptr);

    void setCaption(const QString& text);
    QString caption() const { return m_caption; }
    void setRightText(const QString& text);
    QString rightText() const { return m_right; }
    // Recomputes the right-hand text every interval milliseconds.
    void setRightTextSource(std::function<QString()> source, int intervalMs = 1000);
    void setColors(const QColor& top, const QColor& bottom, const QColor& text);
    void setBold(bool bold);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QString m_right;
    QColor m_top {0x3A, 0x6E, 0xC8};
    QColor m_bottom {0x1C, 0x3F, 0x8A};
    QColor m_text {Qt::white};
    bool m_bold = true;
    std::function<QString()> m_source;
    QTimer* m_timer = nullptr;
};
