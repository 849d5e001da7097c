/*
 * Builds the common parts of a page: a title panel with a 16-point font, a toolbar of text-only
 * auto-raise tool buttons laid out left to right, and a status bar of a printer panel beside an
 * info panel. TPageToolBar expects its AddButton and AddGap calls first and Finish last. Finish
 * adds the stretch that pushes everything added so far to the left, so widgets added after it land
 * right of that stretch.
 */
#include "gui/pages/PageBars.h"

#include "gui/controls/VGradPanel.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace zb {

TVGradPanel* MakePageTitle(QWidget* parent, const QString& objectName)
{
    auto* title = new TVGradPanel(parent);
    title->setObjectName(objectName);
    QFont font = title->font();
    font.setPointSize(16);
    title->setFont(font);
    return title;
}

TPageToolBar::TPageToolBar(QWidget* parent, const QString& objectName, int spacing, int buttonHeight)
    : FBar(new QWidget(parent))
    , FLayout(new QHBoxLayout(FBar))
    , FButtonHeight(buttonHeight)
{
    FBar->setObjectName(objectName);
    FLayout->setContentsMargins(4, 2, 4, 2);
    FLayout->setSpacing(spacing);
}

QToolButton* TPageToolBar::AddButton(const char* name, const QString& caption, const QString& hint, bool checkable)
{
    auto* button = new QToolButton(FBar);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    // A height of 0 or less leaves the button at its own height.
    if (FButtonHeight > 0)
        button->setMinimumHeight(FButtonHeight);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FLayout->addWidget(button);
    return button;
}

void TPageToolBar::AddGap(int width)
{
    auto* gap = new QWidget(FBar);
    // A fixed-width empty widget gives an exact gap, unaffected by the layout spacing.
    gap->setFixedWidth(width);
    FLayout->addWidget(gap);
}

void TPageToolBar::Finish()
{
    FLayout->addStretch(1);
}

TPageStatusBar MakePageStatusBar(QWidget* parent, const QString& infoCaption)
{
    TPageStatusBar s;
    s.Panel = new QWidget(parent);
    s.Panel->setObjectName(QStringLiteral("Panel_Status"));
    auto* layout = new QHBoxLayout(s.Panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    s.Printer = new TVGradPanel(s.Panel);
    s.Printer->setObjectName(QStringLiteral("VGradPanel_Status_Printer"));
    s.Info = new TVGradPanel(s.Panel);
    s.Info->setObjectName(QStringLiteral("VGradPanel_Status_Info"));
    s.Info->SetCaption(infoCaption);
    layout->addWidget(s.Printer);
    // Stretch factor 1 gives the info panel all spare width, while the printer panel keeps its
    // size hint.
    layout->addWidget(s.Info, 1);
    return s;
}

} // namespace zb
