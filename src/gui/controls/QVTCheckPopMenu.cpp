/*
 * Builds the check-mark panel as a framed column of flat tool buttons, one per entry, kept
 * index-aligned with FItems. SetItems rebuilds all buttons and reapplies the current check;
 * SetChecked rewrites every button's text. A click emits ItemClicked with the entry's text.
 */
#include "gui/controls/QVTCheckPopMenu.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace zb {

TQVTCheckPopMenu::TQVTCheckPopMenu(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("TQVTCheckPopMenu { background: white; border: 1px solid rgb(126,162,206); }"
                                 "QToolButton { border: none; padding: 2px 10px; text-align: left; }"
                                 "QToolButton:hover { background: rgb(223,233,245); }"));
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(2, 2, 2, 2);
    FLayout->setSpacing(0);
}

void TQVTCheckPopMenu::SetItems(const QStringList& items)
{
    // Old buttons are deleted before new ones are built, so FButtons[i] always belongs to
    // FItems[i].
    qDeleteAll(FButtons);
    FButtons.clear();
    FItems = items;
    for (const QString& item : items) {
        auto* b = new QToolButton(this);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(b, &QToolButton::clicked, this, [this, item] { emit ItemClicked(item); });
        FLayout->addWidget(b);
        FButtons << b;
    }
    // The checked entry carries over to a new item list; if it is not in the list, no button gets
    // the mark.
    SetChecked(FChecked);
    adjustSize();
}

void TQVTCheckPopMenu::SetChecked(const QString& item)
{
    FChecked = item;
    for (int i = 0; i < FButtons.size(); ++i)
        FButtons[i]->setText((FItems[i] == item ? QStringLiteral("\u2713 ") : QStringLiteral("    ")) + FItems[i]);
}

QToolButton* TQVTCheckPopMenu::Button(const QString& item) const
{
    const int i = FItems.indexOf(item);
    return i >= 0 ? FButtons[i] : nullptr;
}

} // namespace zb
