/*
 * Shows all appointments of the current book in a read-only four-column grid with a tool row above
 * and a status line below. FillTerminList reloads the grid from the store and keeps the cursor
 * row; each row's keys sit on its date cell, where SelectedTerminID and SelectTermin find them.
 * New and edit go through TDLG_Termin, delete through RemoveTermin, and each reloads the grid
 * afterwards, while a 300 ms timer and the selection signal keep edit and delete enabled only with
 * a row selected. On every resize the description column takes the width the three fixed columns
 * leave.
 */
#include "gui/pages/appointments/Frame_Termine.h"
#include "gui/pages/appointments/TerminListKeys.h"

#include "core/AppState.h"
#include "core/FormatSettings.h"
#include "gui/Messages.h"
#include "core/appointments/Termine.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"
#include "gui/controls/VGradPanel.h"
#include "gui/pages/appointments/DLG_Termin.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace zb {

namespace {
// Fixed pixel widths of the date, done and done-date columns; FitColumns subtracts them from the
// grid width.
const int kWidthDatum = 70;
const int kWidthErledigt = 50;
const int kWidthEndDatum = 70;
const int kRowHeight = 20;
const QColor kDoneColor(128, 128, 128);

// The "Erledigt" column shows a check box, ticked when the cell is not blank.
class CheckBoxDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the cell background and selection with the text cleared, then a check box indicator
    // centred in the cell in place of the text.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

        QStyleOptionButton box;
        const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
        // The indicator's size comes from the style; its top left is the cell centre minus half
        // that size, e.g. a 50x20 cell at the origin has centre (24, 9), so a 13x13 indicator
        // starts at (18, 3).
        box.rect = QRect(option.rect.center() - QPoint(indicator.width() / 2, indicator.height() / 2),
                         indicator.size());
        // FillTerminList writes "x" for a done appointment; any text other than blanks shows as
        // ticked.
        const bool ticked = !index.data(Qt::DisplayRole).toString().trimmed().isEmpty();
        box.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
    }
};

// Waiting cursor for the life of the object.
class BusyCursor {
public:
    // The cursor is restored by the destructor on every way out of the scope, including an early
    // return and a caught exception.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// 0 or less gives the "none" text, 1 gives "Ein Termin vorhanden", anything else the number, e.g.
// 3 gives "3 Termine vorhanden".
QString statusText(int count)
{
    if (count <= 0)
        return QStringLiteral("Keine Termine vorhanden");
    if (count == 1)
        return QStringLiteral("Ein Termin vorhanden");
    return QString::number(count) + QStringLiteral(" Termine vorhanden");
}

QString displayDate(const QDate& date)
{
    return date.isValid() ? FormatDate(date) : QString();
}
} // namespace

TFrame* CreateFrame_Termine(QWidget* parent)
{
    // The page is bound to the book that is current when it is created; FBuchID is not changed
    // afterwards.
    return new TFrame_Termine(parent, App().CurrentBuchID);
}

TFrame_Termine::TFrame_Termine(QWidget* parent, const QString& buchId)
    : TFrame(parent)
    , FBuchID(buchId)
{
    BuildControls();
    // The grid is filled before the first Timer1Timer, so the buttons start in the right state.
    FillTerminList();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TFrame_Termine::Timer1Timer);
    Timer1Timer();
    Timer1->start();
}

// The row records live in the grid items and go with them.
TFrame_Termine::~TFrame_Termine() = default;

void TFrame_Termine::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    VGradPanel_Termine = new TVGradPanel(this);
    VGradPanel_Termine->setObjectName(QStringLiteral("VGradPanel_Termine"));
    VGradPanel_Termine->SetCaption(QStringLiteral("Termine und Aufgaben"));
    layout->addWidget(VGradPanel_Termine);

    ToolBar_Termine = new QWidget(this);
    ToolBar_Termine->setObjectName(QStringLiteral("ToolBar_Termine"));
    auto* toolLayout = new QHBoxLayout(ToolBar_Termine);
    toolLayout->setContentsMargins(4, 2, 4, 2);
    toolLayout->setSpacing(4);
    auto makeToolButton = [&](const char* name, const QString& caption, const QString& hint) {
        auto* button = new QToolButton(ToolBar_Termine);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setToolTip(hint);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        toolLayout->addWidget(button);
        return button;
    };
    TB_Termin_New = makeToolButton("TB_Termin_New", QStringLiteral("Neu"),
                                   QStringLiteral("Neuen Termin hinzufügen (Strg+N)"));
    TB_Termin_Edit = makeToolButton("TB_Termin_Edit", QStringLiteral("Umbenennen"),
                                    QStringLiteral("Gewählten Termin bearbeiten"));
    TB_Termin_Delete = makeToolButton("TB_Termin_Delete", QStringLiteral("Entfernen"),
                                      QStringLiteral("Gewählten Termin löschen"));
    toolLayout->addStretch(1);
    connect(TB_Termin_New, &QToolButton::clicked, this, &TFrame_Termine::TB_Termin_NewClick);
    connect(TB_Termin_Edit, &QToolButton::clicked, this, &TFrame_Termine::TB_Termin_EditClick);
    connect(TB_Termin_Delete, &QToolButton::clicked, this, &TFrame_Termine::TB_Termin_DeleteClick);
    layout->addWidget(ToolBar_Termine);

    StringGrid_Termine = new QTableWidget(0, kColumnCount, this);
    StringGrid_Termine->setObjectName(QStringLiteral("StringGrid_Termine"));
    StringGrid_Termine->setHorizontalHeaderLabels(
        {QStringLiteral("Datum"), QStringLiteral("Beschreibung"), QStringLiteral("Erledigt"),
         QStringLiteral("Erl. Datum")});
    StringGrid_Termine->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid_Termine->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid_Termine->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid_Termine->setTabKeyNavigation(false);
    StringGrid_Termine->setWordWrap(false);
    StringGrid_Termine->verticalHeader()->hide();
    // Rows keep a fixed height of kRowHeight pixels.
    StringGrid_Termine->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid_Termine->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid_Termine->verticalHeader()->setMinimumSectionSize(kRowHeight);
    // The user cannot resize columns; FitColumns alone sets the description width.
    StringGrid_Termine->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid_Termine->horizontalHeader()->setHighlightSections(false);
    StringGrid_Termine->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StringGrid_Termine->setColumnWidth(kColDatum, kWidthDatum);
    StringGrid_Termine->setColumnWidth(kColErledigt, kWidthErledigt);
    StringGrid_Termine->setColumnWidth(kColEndDatum, kWidthEndDatum);
    // Only the done column gets the check box painting; the other columns draw their text
    // normally.
    StringGrid_Termine->setItemDelegateForColumn(kColErledigt, new CheckBoxDelegate(StringGrid_Termine));
    StringGrid_Termine->installEventFilter(this);
    // A double-click edits only when the selected row carries a key.
    connect(StringGrid_Termine, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (!SelectedTerminID().isEmpty())
            TB_Termin_EditClick();
    });
    // Enabled states follow a change at once; the timer only catches up.
    connect(StringGrid_Termine, &QTableWidget::itemSelectionChanged, this, &TFrame_Termine::Timer1Timer);
    layout->addWidget(StringGrid_Termine, 1);

    VGradPanel_Termine_Status = new TVGradPanel(this);
    VGradPanel_Termine_Status->setObjectName(QStringLiteral("VGradPanel_Termine_Status"));
    VGradPanel_Termine_Status->SetCaption(QStringLiteral("Keine Termine vorhanden..."));
    layout->addWidget(VGradPanel_Termine_Status);

    setTabOrder(StringGrid_Termine, TB_Termin_New);
    setTabOrder(TB_Termin_New, TB_Termin_Edit);
    setTabOrder(TB_Termin_Edit, TB_Termin_Delete);
}

void TFrame_Termine::resizeEvent(QResizeEvent* event)
{
    TFrame::resizeEvent(event);
    FitColumns();
}

void TFrame_Termine::FitColumns()
{
    // The description takes what the fixed columns leave.
    const int rest = StringGrid_Termine->width() - kWidthDatum - kWidthErledigt - kWidthEndDatum - 25;
    StringGrid_Termine->setColumnWidth(kColBeschreibung, qMax(rest, 0));
}

bool TFrame_Termine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StringGrid_Termine
        && HandleTerminListKey(event, !SelectedTerminID().isEmpty(), [this] { TB_Termin_EditClick(); },
                               [this] { TB_Termin_DeleteClick(); }))
        return true;
    return TFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------- list

void TFrame_Termine::FillTerminList()
{
    // Read before the grid is cleared, so the selection can be put back on the same row index
    // later.
    const int previousRow = StringGrid_Termine->currentRow();
    StringGrid_Termine->clearContents();
    StringGrid_Termine->setRowCount(0);

    QList<zb::TTermin> rows;
    // The error is copied out so its message is shown only after the busy cursor's scope has
    // closed and the normal cursor is back.
    std::optional<zb::EStoreError> failure;
    {
        BusyCursor busy;
        try {
            // Without the table the grid stays empty and the status line
            // keeps its text.
            if (!Store().TableExists(QStringLiteral("tab_termine")))
                return;
            rows = zb::LoadTermine(Store(), FBuchID);
        } catch (const zb::EStoreError& e) {
            failure = e;
        }
    }
    if (failure) {
        ShowStoreError(*failure);
        return;
    }

    // All rows are created first, then each row gets an item per column.
    StringGrid_Termine->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const zb::TTermin& t = rows[row];
        const QString cells[kColumnCount] = {
            displayDate(t.Datum),
            t.Beschreibung,
            t.Erledigt ? QStringLiteral("x") : QString(),
            displayDate(t.EndDatum),
        };
        for (int col = 0; col < kColumnCount; ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            // Every cell of a done appointment is drawn grey, not only the done column.
            if (t.Erledigt)
                item->setForeground(kDoneColor);
            StringGrid_Termine->setItem(row, col, item);
        }
        // Keys are kept only on the date cell; SelectedTerminID and SelectTermin read them there,
        // whatever cell of the row is selected.
        StringGrid_Termine->item(row, kColDatum)
            ->setData(Qt::UserRole, QVariant::fromValue(TTerminData {t.Termin_ID, t.Buch_ID}));
    }
    VGradPanel_Termine_Status->SetCaption(statusText(int(rows.size())));

    // The row the cursor was in stays selected (the last one when the list
    // got shorter).
    if (!rows.isEmpty())
        StringGrid_Termine->selectRow(qBound(0, previousRow, int(rows.size()) - 1));
}

QString TFrame_Termine::SelectedTerminID() const
{
    const QList<QTableWidgetItem*> selected = StringGrid_Termine->selectedItems();
    if (selected.isEmpty())
        return QString();
    // Whatever cell is selected, the key is read from the date cell of the same row; a row without
    // that item gives an empty key.
    const QTableWidgetItem* item = StringGrid_Termine->item(selected.first()->row(), kColDatum);
    return item ? item->data(Qt::UserRole).value<TTerminData>().Termin_ID : QString();
}

void TFrame_Termine::SelectTermin(const QString& terminId)
{
    // Linear search by key; without a match the selection stays as FillTerminList set it.
    for (int row = 0; row < StringGrid_Termine->rowCount(); ++row) {
        const QTableWidgetItem* item = StringGrid_Termine->item(row, kColDatum);
        if (item && item->data(Qt::UserRole).value<TTerminData>().Termin_ID == terminId) {
            StringGrid_Termine->selectRow(row);
            StringGrid_Termine->scrollToItem(item);
            return;
        }
    }
}

void TFrame_Termine::Timer1Timer()
{
    const bool selected = !SelectedTerminID().isEmpty();
    TB_Termin_Edit->setEnabled(selected);
    TB_Termin_Delete->setEnabled(selected);
}

// ---------------------------------------------------------------- commands

void TFrame_Termine::OnKeyClicked(TFrameKeyTyp key)
{
    // Only the "new" key is handled, and only while its button is enabled; every other key is
    // ignored.
    if (key == fkNew && TB_Termin_New->isEnabled())
        TB_Termin_NewClick();
}

void TFrame_Termine::TB_Termin_NewClick()
{
    // An empty key opens the dialog for a new appointment of this book.
    OpenTerminDialog(QString());
}

void TFrame_Termine::TB_Termin_EditClick()
{
    const QString terminId = SelectedTerminID();
    if (!terminId.isEmpty())
        OpenTerminDialog(terminId);
}

void TFrame_Termine::OpenTerminDialog(const QString& terminId)
{
    TDLG_Termin dialog(this, terminId, FBuchID);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Reloads, then selects the key the dialog wrote, so after "save as new" the copy is selected;
    // the direct Timer1Timer call updates the buttons without waiting for the next tick.
    FillTerminList();
    SelectTermin(dialog.GetTerminID());
    Timer1Timer();
}

void TFrame_Termine::TB_Termin_DeleteClick()
{
    const QString terminId = SelectedTerminID();
    if (terminId.isEmpty())
        return;
    if (!ShowDeleteQuestion(QStringLiteral("Sind Sie sicher, dass der gewählte Termin gelöscht werden soll?")))
        return;
    try {
        zb::RemoveTermin(Store(), terminId);
    } catch (const zb::EStoreError& e) {
        ShowStoreError(e, QStringLiteral("Der gewählte Termin konnte nicht gelöscht werden!"));
        return;
    }
    // The cursor row index is kept, so after a delete the following row is selected, or the last
    // row when the deleted one was last.
    FillTerminList();
    Timer1Timer();
}

} // namespace zb
