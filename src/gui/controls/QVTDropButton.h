#pragma once
// Flat button with bold white text on a coloured bar that opens a drop-down
// panel (the year button of the booking page).

#include <QToolButton>

namespace zb {

class TQVTDropButton : public QToolButton {
    Q_OBJECT
public:
    explicit TQVTDropButton(QWidget* parent = nullptr);
};

} // namespace zb
