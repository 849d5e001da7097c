#pragma once
// Draws the amount cells of booking rows on the colour of the row's kind
// (a stronger shade while the row is selected); other cells as usual.

#include <QStyledItemDelegate>

class TBuchungCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
