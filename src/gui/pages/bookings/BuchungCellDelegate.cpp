#include "gui/pages/bookings/BuchungCellDelegate.h"

#include "gui/pages/bookings/BuchungListModel.h"

#include <QPainter>

void TBuchungCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    const QVariant bg = index.data(Qt::BackgroundRole);
    if (!bg.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    const QColor fill = TBuchungListModel::KindColor(index.data(Qt::UserRole).toInt(), selected);
    painter->save();
    painter->fillRect(option.rect, fill);
    painter->setPen(Qt::black);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    painter->setFont(font);
    const QRect textRect = option.rect.adjusted(2, 1, -2, -2);
    painter->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}
