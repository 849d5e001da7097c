/*
 * Serves the booking list from a vector of TBuchungRow plus one trailing empty row for entering a
 * new booking. rowCount is the vector size plus one, and the accessors go through Row, which
 * returns nullptr for that last row, so it shows empty text and no colour. data computes cell
 * texts, alignments and amount backgrounds per role, and UserRole carries the row's kind for the
 * cell delegate. The editing methods keep views in step through the reset, insert, remove and
 * dataChanged notifications.
 */
#include "gui/pages/bookings/BuchungListModel.h"

#include "core/NumberText.h"

#include <QFont>

namespace zb {

namespace {
// Captions and widths are indexed by Column, so both arrays must keep the enum's order and length.
const char* const kCaptions[TBuchungListModel::kColumnCount] = {
    "Nr", "Buchungs-|Nummer", "Buchungs-|Datum", "Buchungstext", "Kategorie", "Rechnungsbeleg",
    "Einnahme|Brutto", "Ausgabe|Brutto", "Steuer|in %", "Steuer-|betrag"};
const int kWidths[TBuchungListModel::kColumnCount] = {45, 75, 75, 300, 200, 120, 75, 75, 60, 75};

// Amounts are held as integer hundredths and formatted only for display.
QString money(qint64 hundredths) { return FormatCents(hundredths, 7); }
} // namespace

// Kind 1 gets green and kind 2 red shades. Any other kind gets an invalid QColor, which data turns
// into no background.
QColor TBuchungListModel::KindColor(int buchungsart, bool selected)
{
    if (buchungsart == 1)
        return selected ? QColor(124, 214, 120) : QColor(206, 238, 204);
    if (buchungsart == 2)
        return selected ? QColor(255, 155, 155) : QColor(255, 213, 213);
    return QColor();
}

QString TBuchungListModel::HeaderCaption(int column)
{
    return column >= 0 && column < kColumnCount ? QString::fromUtf8(kCaptions[column]) : QString();
}

int TBuchungListModel::DefaultWidth(int column)
{
    // Columns out of range fall back to a width of 75.
    return column >= 0 && column < kColumnCount ? kWidths[column] : 75;
}

TBuchungListModel::TBuchungListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int TBuchungListModel::rowCount(const QModelIndex& parent) const
{
    // The +1 is the new-booking row. Valid parents have no children because the model is a flat
    // table.
    return parent.isValid() ? 0 : int(FRows.size()) + 1;
}

int TBuchungListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

const TBuchungRow* TBuchungListModel::Row(int row) const
{
    // Index size() is the new-booking row, so it yields nullptr just like any out-of-range row.
    return row >= 0 && row < int(FRows.size()) ? &FRows[size_t(row)] : nullptr;
}

QString TBuchungListModel::CellText(int row, int column) const
{
    const TBuchungRow* r = Row(row);
    if (!r)
        return QString();
    switch (column) {
    case colNr: return QString::number(r->LaufNr);
    case colNummer: return NummerAnzeige(r->Nummer);
    case colDatum: return r->Datum.isValid() ? r->Datum.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    case colText: return r->Buchungstext;
    case colKategorie: return r->Kategorie;
    case colBeleg: return r->Beleg;
    // An amount appears only in the column of its kind. For example, an expense row (kind 2) fills
    // Ausgabe and leaves Einnahme empty.
    case colEinnahme: return r->Buchungsart == 1 ? money(r->Betrag) : QString();
    case colAusgabe: return r->Buchungsart == 2 ? money(r->Betrag) : QString();
    case colSteuer: return money(r->Steuer);
    case colMwSt: return money(r->MwSt());
    default: return QString();
    }
}

QVariant TBuchungListModel::data(const QModelIndex& index, int role) const
{
    // rowCount includes the new-booking row, so its cells pass this check and get empty text from
    // CellText.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount)
        return QVariant();
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return CellText(index.row(), col);
    case Qt::TextAlignmentRole: {
        const bool right = col == colNr || col == colEinnahme || col == colAusgabe || col == colSteuer
            || col == colMwSt;
        return QVariant::fromValue(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::BackgroundRole: {
        // Coloured where the amount cell shows a value: the gross amount in
        // the column of the row's kind, the tax amount always.
        const TBuchungRow* r = Row(index.row());
        if (r && ((col == colEinnahme && r->Buchungsart == 1) || (col == colAusgabe && r->Buchungsart == 2)
                  || col == colMwSt)) {
            // For a kind other than 1 or 2, even the tax cell stays uncoloured, because KindColor
            // returns an invalid colour.
            const QColor c = KindColor(r->Buchungsart, false);
            if (c.isValid())
                return c;
        }
        return QVariant();
    }
    case Qt::UserRole:
        // Gives the delegate the kind it needs for the selected shade; the new-booking row gets 0.
        return Row(index.row()) ? Row(index.row())->Buchungsart : 0;
    default:
        return QVariant();
    }
}

QVariant TBuchungListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return HeaderCaption(section).replace(QLatin1Char('|'), QLatin1Char('\n'));
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignCenter);
        return QVariant();
    }
    if (role == Qt::DisplayRole)
        return section + 1;
    return QVariant();
}

void TBuchungListModel::SetRows(std::vector<TBuchungRow> rows)
{
    // A full reset, because the whole row set is replaced. Running numbers are kept as given in
    // rows.
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
}

void TBuchungListModel::Clear()
{
    SetRows({});
}

int TBuchungListModel::FindRow(const QString& buchungId) const
{
    // An empty key never matches, so a booking without a key yields -1, the same as an unknown
    // key.
    if (buchungId.isEmpty())
        return -1;
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Buchung_ID == buchungId)
            return int(i);
    return -1;
}

void TBuchungListModel::UpdateRow(int row, const TBuchungRow& data)
{
    if (!Row(row))
        return;
    // The running number and the document flag are taken from the old row and override whatever
    // data carries, so an update neither renumbers the row nor loses a flag set through
    // SetDokumentState.
    const int laufNr = FRows[size_t(row)].LaufNr;
    const bool dokument = FRows[size_t(row)].DokumentState;
    FRows[size_t(row)] = data;
    FRows[size_t(row)].LaufNr = laufNr;
    FRows[size_t(row)].DokumentState = dokument;
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void TBuchungListModel::SetDokumentState(int row, bool state)
{
    // Only the stored flag changes; no signal is emitted, as no column displays it.
    if (Row(row))
        FRows[size_t(row)].DokumentState = state;
}

void TBuchungListModel::AppendRow(TBuchungRow data)
{
    // Example: with 4 bookings the new one is inserted at row 4 with LaufNr 5, and the new-booking
    // row moves to 5.
    const int at = int(FRows.size());
    data.LaufNr = at + 1;
    beginInsertRows(QModelIndex(), at, at);
    FRows.push_back(std::move(data));
    endInsertRows();
}

void TBuchungListModel::RemoveBooking(int row)
{
    // Refuses the new-booking row and rows out of range; the other rows keep their running
    // numbers.
    if (!Row(row))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    FRows.erase(FRows.begin() + row);
    endRemoveRows();
}

} // namespace zb
