#pragma once
// The booking list as one table model over an in-memory vector of rows, with
// the empty new-booking row always last.

#include "core/bookings/BookingRow.h"

#include <QAbstractTableModel>
#include <QColor>
#include <vector>

namespace zb {

class TBuchungListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { colNr, colNummer, colDatum, colText, colKategorie, colBeleg, colEinnahme, colAusgabe,
                  colSteuer, colMwSt, kColumnCount };
    // Background of an amount cell for the row's kind, plain and selected.
    static QColor KindColor(int buchungsart, bool selected);
    // Header caption as stored: a "|" breaks it into two lines.
    static QString HeaderCaption(int column);
    static int DefaultWidth(int column);

    explicit TBuchungListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Text of a cell as the list shows it ("" for the new-booking row).
    QString CellText(int row, int column) const;

    void SetRows(std::vector<zb::TBuchungRow> rows);
    void Clear();
    int BookingCount() const { return int(FRows.size()); }
    int NewRow() const { return int(FRows.size()); }
    bool IsNewRow(int row) const { return row == NewRow(); }
    // The booking of a row; nullptr for the new-booking row or out of range.
    const zb::TBuchungRow* Row(int row) const;
    int FindRow(const QString& buchungId) const;

    void UpdateRow(int row, const zb::TBuchungRow& data);
    // Records whether the booking of row now has a document attached.
    void SetDokumentState(int row, bool state);
    // Appends in front of the new-booking row; its running number is the
    // list's row number.
    void AppendRow(zb::TBuchungRow data);
    void RemoveBooking(int row);

private:
    std::vector<zb::TBuchungRow> FRows;
};

} // namespace zb
