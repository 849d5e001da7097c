#pragma once
// A thin clickable bar that collapses and reopens the panel beside it.

#include <QWidget>

namespace zb {

class TSnapLine : public QWidget {
    Q_OBJECT
public:
    explicit TSnapLine(Qt::Orientation orientation, QWidget* parent = nullptr);
    bool IsOpen() const { return FOpen; }
    void SetOpen(bool open);

signals:
    void Toggled(bool open);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::Orientation FOrientation;
    bool FOpen = true;
};

} // namespace zb
