#pragma once
// Panel with a vertical colour gradient and a left-aligned caption; used for
// header bars and status lines. An optional right-hand text (e.g. the date)
// can be kept current by a timer.

#include <QColor>
#include <QWidget>
#include <functional>

class QTimer;

namespace zb {

class TVGradPanel : public QWidget {
    Q_OBJECT
public:
    explicit TVGradPanel(QWidget* parent = nullptr);

    void SetCaption(const QString& text);
    QString Caption() const { return FCaption; }
    void setRightText(const QString& text);
    QString rightText() const { return FRight; }
    // Recomputes the right-hand text every interval milliseconds.
    void setRightTextSource(std::function<QString()> source, int intervalMs = 1000);
    void setColors(const QColor& top, const QColor& bottom, const QColor& text);
    void setBold(bool bold);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FCaption;
    QString FRight;
    QColor FTop {0x3A, 0x6E, 0xC8};
    QColor FBottom {0x1C, 0x3F, 0x8A};
    QColor FText {Qt::white};
    bool FBold = true;
    std::function<QString()> FSource;
    QTimer* FTimer = nullptr;
};

} // namespace zb
