#pragma once
// Draws the amount cells of booking rows on the colour of the row's kind
// (a stronger shade while the row is selected); other cells as usual.

#include <QStyledItemDelegate>

namespace zb {

// Paints an amount cell of a booking of kind buchungsart (1 income, 2
// expense): its kind's colour, the text right-aligned. Shared by the booking
// list and the tray, so both show amounts alike.
void PaintKindAmount(QPainter* painter, const QRect& rect, int buchungsart, bool selected, const QString& text);

class TBuchungCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace zb
