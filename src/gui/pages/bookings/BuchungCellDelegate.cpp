/*
 * Paints the amount cells of booking rows. Any cell without a background from the model gets the
 * default painting. Coloured cells go to PaintKindAmount, which fills the colour of the row's kind
 * and draws the right-aligned text itself.
 */
#include "gui/pages/bookings/BuchungCellDelegate.h"

#include "gui/pages/bookings/BuchungListModel.h"

#include <QPainter>

namespace zb {

void PaintKindAmount(QPainter* painter, const QRect& rect, int buchungsart, bool selected, const QString& text)
{
    // save/restore keep the pen and font set here from carrying over to later cells painted with
    // the same painter.
    painter->save();
    painter->fillRect(rect, TBuchungListModel::KindColor(buchungsart, selected));
    painter->setPen(Qt::black);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    painter->setFont(font);
    painter->drawText(rect.adjusted(2, 1, -2, -2), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

void TBuchungCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    const QVariant bg = index.data(Qt::BackgroundRole);
    // The model gives a background only to amount cells that show a value, so this test is what
    // tells them apart from all other cells.
    if (!bg.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The kind comes from the model's UserRole. The selected flag picks the stronger shade, which
    // then stands in for the style's own selection highlight.
    PaintKindAmount(painter, option.rect, index.data(Qt::UserRole).toInt(), option.state & QStyle::State_Selected,
                    index.data(Qt::DisplayRole).toString());
}

} // namespace zb
