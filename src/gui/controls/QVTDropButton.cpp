/*
 * Sets up a flat, auto-raising tool button that shows only its text, styled bold and white without
 * border, with a translucent white hover background.
 */
#include "gui/controls/QVTDropButton.h"

namespace zb {

TQVTDropButton::TQVTDropButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; padding: 0 8px; border: none; }"
                                 "QToolButton:hover { background: rgba(255,255,255,60); }"));
}

} // namespace zb
