/*
 * A panel for the book's tray of booking templates, shown in a read-only grid. The owner passes
 * the editor's current values through SetAblageBuchungData, which also enables Add. Add stores
 * them with AblageHinzufuegen and appends a row. Übernehmen reloads the selected template from the
 * store, emits it with AblageUebernehmen, then signals the frame to close; Close and Escape close
 * without a template. Each row keeps its tray id, book id and kind as data on its Nr cell, which
 * the delegate and GetAblageID read. Column widths are read from the settings on construction and
 * written back on destruction.
 */
#include "gui/pages/bookings/Frame_Ablage.h"

#include "core/AppState.h"
#include "core/IniFile.h"
#include "gui/Messages.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"
#include "gui/controls/VGradPanel.h"
#include "gui/pages/bookings/BuchungCellDelegate.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zb {

namespace {
constexpr int kColNr = 0;
constexpr int kColEinnahme = 4;
constexpr int kColAusgabe = 5;
constexpr int kColSteuer = 6;
// Roles of the data kept on each row's Nr cell; the grid shows none of it.
constexpr int kRoleAblageID = Qt::UserRole;
constexpr int kRoleBuchID = Qt::UserRole + 1;
constexpr int kRoleBuchungsart = Qt::UserRole + 2;
// One default width per column. Column 0 always uses its default; the others can be overridden
// from the settings.
const int kDefaultWidths[TFrame_Ablage::kColumns] = {45, 300, 200, 120, 75, 75, 60};
const QString kSection = QStringLiteral("ABLAGE");

// Amount cells of income and expense templates are drawn on the colour of
// their kind, like the amounts of the booking list.
class AmountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        // The kind always comes from the row's Nr cell, since amount cells carry no data of their
        // own.
        const int art = index.siblingAtColumn(kColNr).data(kRoleBuchungsart).toInt();
        const bool amount = index.column() == kColEinnahme || index.column() == kColAusgabe;
        // Only non-empty income or expense cells of kind 1 or 2 get the coloured drawing; every
        // other cell is drawn normally.
        if (!amount || text.isEmpty() || (art != 1 && art != 2)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        PaintKindAmount(painter, option.rect, art, option.state & QStyle::State_Selected, text);
    }
};

QTableWidgetItem* cell(const QString& text, bool right)
{
    auto* item = new QTableWidgetItem(text);
    // Cells get no editable flag, so the grid is read-only even apart from the edit triggers.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}
} // namespace

TFrame_Ablage::TFrame_Ablage(const QString& buchId, QWidget* parent)
    : QWidget(parent)
    , FBuchID(buchId)
{
    setObjectName(QStringLiteral("Frame_Ablage"));

    VGradPanel_Ablage = new TVGradPanel(this);
    VGradPanel_Ablage->setObjectName(QStringLiteral("VGradPanel_Ablage"));
    VGradPanel_Ablage->SetCaption(QStringLiteral("Buchungsablage"));
    VGradPanel_Ablage->setBold(true);
    VGradPanel_Ablage->setFixedHeight(22);

    StringGrid_Ablage = new QTableWidget(this);
    StringGrid_Ablage->setObjectName(QStringLiteral("StringGrid_Ablage"));
    StringGrid_Ablage->setColumnCount(kColumns);
    StringGrid_Ablage->setHorizontalHeaderLabels({
        QStringLiteral("Nr"),
        QStringLiteral("Buchungstext"),
        QStringLiteral("Kategorie"),
        QStringLiteral("Rechnungsbeleg"),
        QStringLiteral("Einnahme\nBrutto"),
        QStringLiteral("Ausgabe\nBrutto"),
        QStringLiteral("Steuer\nin %"),
    });
    StringGrid_Ablage->verticalHeader()->hide();
    StringGrid_Ablage->horizontalHeader()->setFixedHeight(36);
    StringGrid_Ablage->horizontalHeader()->setStretchLastSection(false);
    StringGrid_Ablage->horizontalHeader()->setMinimumSectionSize(5);
    StringGrid_Ablage->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid_Ablage->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid_Ablage->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid_Ablage->setItemDelegate(new AmountDelegate(StringGrid_Ablage));
    StringGrid_Ablage->installEventFilter(this);
    connect(StringGrid_Ablage, &QTableWidget::cellDoubleClicked, this, [this] {
        // A double click applies only when OK is enabled, that is, when the current row has a tray
        // id.
        if (Button_Ablage_OK->isEnabled())
            Button_Ablage_OKClick();
    });

    Panel_Ablage_Buttons = new QWidget(this);
    Panel_Ablage_Buttons->setObjectName(QStringLiteral("Panel_Ablage_Buttons"));
    Panel_Ablage_Buttons->setFixedHeight(40);
    auto button = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, Panel_Ablage_Buttons);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    Button_Ablage_Add = button("Button_Ablage_Add", QStringLiteral("Hinzufügen "),
                               QStringLiteral("Aktuelle Buchungsdaten in die Ablage aufnehmen"));
    Button_Ablage_Delete = button("Button_Ablage_Delete", QStringLiteral("Löschen "),
                                  QStringLiteral("Buchung aus der Ablage entfernen (Entf)"));
    Button_Ablage_OK = button("Button_Ablage_OK", QStringLiteral("Übernehmen "),
                              QStringLiteral("Als Buchungsdaten übernehmen"));
    Button_Ablage_Close = button("Button_Ablage_Close", QStringLiteral("Schließen "),
                                 QStringLiteral("Buchungsablage schließen"));
    connect(Button_Ablage_Add, &QPushButton::clicked, this, &TFrame_Ablage::Button_Ablage_AddClick);
    connect(Button_Ablage_Delete, &QPushButton::clicked, this, &TFrame_Ablage::Button_Ablage_DeleteClick);
    connect(Button_Ablage_OK, &QPushButton::clicked, this, &TFrame_Ablage::Button_Ablage_OKClick);
    connect(Button_Ablage_Close, &QPushButton::clicked, this, &TFrame_Ablage::Button_Ablage_CloseClick);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // With this context, Escape closes the frame only while the focus is inside it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &TFrame_Ablage::Button_Ablage_CloseClick);

    auto* buttons = new QHBoxLayout(Panel_Ablage_Buttons);
    buttons->setContentsMargins(6, 6, 6, 6);
    buttons->addWidget(Button_Ablage_Add);
    buttons->addWidget(Button_Ablage_Delete);
    buttons->addStretch();
    buttons->addWidget(Button_Ablage_OK);
    buttons->addWidget(Button_Ablage_Close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(VGradPanel_Ablage);
    layout->addWidget(StringGrid_Ablage, 1);
    layout->addWidget(Panel_Ablage_Buttons);

    ReadColumnWidths();
    // Add stays disabled until SetAblageBuchungData allows it.
    Button_Ablage_Add->setEnabled(false);
    LoadAblage();

    Timer1 = new QTimer(this);
    // Polls every 30 ms; the signals below also update the buttons right away.
    Timer1->setInterval(30);
    connect(Timer1, &QTimer::timeout, this, &TFrame_Ablage::Timer1Timer);
    Timer1->start();
    // The buttons also follow the grid at once, not only on the next tick.
    connect(StringGrid_Ablage, &QTableWidget::currentCellChanged, this, &TFrame_Ablage::Timer1Timer);
    connect(StringGrid_Ablage, &QTableWidget::itemSelectionChanged, this, &TFrame_Ablage::Timer1Timer);
    connect(StringGrid_Ablage->model(), &QAbstractItemModel::dataChanged, this, &TFrame_Ablage::Timer1Timer);
    connect(StringGrid_Ablage->model(), &QAbstractItemModel::rowsRemoved, this, &TFrame_Ablage::Timer1Timer);
    Timer1Timer();
}

TFrame_Ablage::~TFrame_Ablage()
{
    WriteColumnWidths();
}

void TFrame_Ablage::ReadColumnWidths()
{
    // Column 0 is fixed at its default width. Columns 1 to 6 read keys Spalte1..Spalte6 from
    // section ABLAGE. A stored value below 50 falls back to the default: for example, 30 for
    // column 2 gives 200.
    StringGrid_Ablage->setColumnWidth(0, kDefaultWidths[0]);
    const QString file = App().settingsFile;
    for (int c = 1; c < kColumns; ++c) {
        int width = kDefaultWidths[c];
        if (!file.isEmpty()) {
            const int stored = TIniFile(file).ReadInteger(kSection, QStringLiteral("Spalte%1").arg(c), width);
            if (stored >= 50)
                width = stored;
        }
        StringGrid_Ablage->setColumnWidth(c, width);
    }
}

void TFrame_Ablage::WriteColumnWidths()
{
    const QString file = App().settingsFile;
    if (file.isEmpty())
        return;
    TIniFile ini(file);
    for (int c = 1; c < kColumns; ++c)
        ini.WriteInteger(kSection, QStringLiteral("Spalte%1").arg(c), std::max(20, StringGrid_Ablage->columnWidth(c)));
}

void TFrame_Ablage::ClearGrid()
{
    StringGrid_Ablage->clearContents();
    // A cleared grid keeps one row without items. Add relies on the missing Nr cell to recognise
    // an empty tray.
    StringGrid_Ablage->setRowCount(1);
}

void TFrame_Ablage::FillRow(int row, const TAblageEintrag& e)
{
    auto* nr = cell(QString::number(row + 1), true);
    nr->setData(kRoleAblageID, e.Ablage_ID);
    nr->setData(kRoleBuchID, e.Buch_ID);
    nr->setData(kRoleBuchungsart, e.Buchungsart);
    StringGrid_Ablage->setItem(row, kColNr, nr);
    StringGrid_Ablage->setItem(row, 1, cell(e.Buchungstext, false));
    StringGrid_Ablage->setItem(row, 2, cell(e.Kategorie, false));
    StringGrid_Ablage->setItem(row, 3, cell(e.Beleg, false));
    const QString betrag = AblageZahl(e.Betrag);
    StringGrid_Ablage->setItem(row, kColEinnahme, cell(e.Buchungsart == 1 ? betrag : QString(), true));
    StringGrid_Ablage->setItem(row, kColAusgabe, cell(e.Buchungsart == 2 ? betrag : QString(), true));
    StringGrid_Ablage->setItem(row, kColSteuer, cell(AblageZahl(e.Steuer), true));
}

void TFrame_Ablage::LoadAblage()
{
    ClearGrid();
    // Without the tray table the grid keeps its single empty row.
    if (!Store().TableExists(QStringLiteral("tab_ablage")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<TAblageEintrag> rows;
    try {
        rows = LadeAblage(FBuchID);
    } catch (...) {
        // The wait cursor is restored before the store error is passed on, so the cursor is not
        // left busy.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (rows.isEmpty())
        return;
    StringGrid_Ablage->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        FillRow(i, rows[i]);
    // Makes the first template current, so OK and Delete are enabled right away.
    StringGrid_Ablage->setCurrentCell(0, 0);
}

void TFrame_Ablage::SetAblageBuchungData(bool ACanAdd, const QString& ABuchungstext, const QString& AKategorie,
                                         const QString& ABeleg, const QString& ABetrag, const QString& ASteuer,
                                         int ABuchungsart)
{
    FAblageBuchungData.CanAdd = ACanAdd;
    FAblageBuchungData.Buchungstext = ABuchungstext;
    FAblageBuchungData.Kategorie = AKategorie;
    FAblageBuchungData.Beleg = ABeleg;
    FAblageBuchungData.Betrag = ABetrag;
    FAblageBuchungData.Steuer = ASteuer;
    FAblageBuchungData.Buchungsart = ABuchungsart;
    // CanAdd also decides whether the Add button is usable.
    Button_Ablage_Add->setEnabled(ACanAdd);
}

QString TFrame_Ablage::GetAblageID() const
{
    const int row = StringGrid_Ablage->currentRow();
    // Returns an empty id when there is no current row, or when the row is the empty placeholder
    // without a Nr cell.
    if (row < 0 || row >= StringGrid_Ablage->rowCount())
        return QString();
    const QTableWidgetItem* nr = StringGrid_Ablage->item(row, kColNr);
    return nr ? nr->data(kRoleAblageID).toString() : QString();
}

// Reloads the template from the store by its id instead of reading the grid. CanAdd is saved and
// put back because the assignment replaces the whole struct. The pointer refers to a member and is
// overwritten by the next call.
const TAblageBuchungData* TFrame_Ablage::GetAblageBuchungData()
{
    FAblageID = GetAblageID();
    TAblageEintrag e;
    if (FAblageID.trimmed().isEmpty() || !LadeAblageEintrag(FAblageID, e))
        return nullptr;
    const bool canAdd = FAblageBuchungData.CanAdd;
    FAblageBuchungData = AblageAlsBuchungData(e);
    FAblageBuchungData.CanAdd = canAdd;
    return &FAblageBuchungData;
}

void TFrame_Ablage::Timer1Timer()
{
    // OK and Delete depend only on the current row carrying a tray id.
    const bool has = !GetAblageID().isEmpty();
    Button_Ablage_OK->setEnabled(has);
    Button_Ablage_Delete->setEnabled(has);
}

void TFrame_Ablage::Button_Ablage_AddClick()
{
    // Without permission or without the tray table, nothing is stored.
    if (!FAblageBuchungData.CanAdd || !Store().TableExists(QStringLiteral("tab_ablage")))
        return;
    TAblageEintrag stored;
    QString key;
    try {
        key = AblageHinzufuegen(FBuchID, FAblageBuchungData, &stored);
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
        return;
    }
    // An empty key means nothing was stored, and the grid stays unchanged.
    if (key.isEmpty())
        return;
    // The empty row of an empty tray takes the template; otherwise it goes
    // into a new last row.
    const int rows = StringGrid_Ablage->rowCount();
    // For example, a tray showing only its empty placeholder row gives row 0 and a count of 1. A
    // tray with 3 templates gives row 3 and a count of 4.
    const bool emptyTray = rows == 0 || (rows == 1 && !StringGrid_Ablage->item(0, kColNr));
    const int row = emptyTray ? 0 : rows;
    StringGrid_Ablage->setRowCount(row + 1);
    FillRow(row, stored);
    StringGrid_Ablage->setCurrentCell(row, 0);
    Timer1Timer();
}

void TFrame_Ablage::Button_Ablage_DeleteClick()
{
    const QString key = GetAblageID();
    if (key.trimmed().isEmpty())
        return;
    if (!ShowDeleteQuestion(QStringLiteral("Sind Sie sicher, dass die Buchung aus der Ablage gelöscht werden soll?")))
        return;
    try {
        DeleteAblage(key);
    } catch (const EStoreError& e) {
        ShowStoreError(e, QStringLiteral("Die Buchung konnte nicht aus der Ablage gelöscht werden!"));
        return;
    }
    const int row = StringGrid_Ablage->currentRow();
    // The last template is not removed as a row; the grid is cleared back to the single empty
    // placeholder row.
    if (StringGrid_Ablage->rowCount() <= 1) {
        ClearGrid();
    } else {
        StringGrid_Ablage->removeRow(row);
        // After a removal the Nr column is renumbered 1..n, so the numbers stay consecutive.
        for (int r = 0; r < StringGrid_Ablage->rowCount(); ++r) {
            if (QTableWidgetItem* nr = StringGrid_Ablage->item(r, kColNr))
                nr->setText(QString::number(r + 1));
        }
    }
    Timer1Timer();
}

void TFrame_Ablage::Button_Ablage_OKClick()
{
    if (const TAblageBuchungData* vorlage = GetAblageBuchungData())
        emit AblageUebernehmen(*vorlage);
    // The frame reports OK even when no template could be loaded.
    emit OnCloseFrame(fcmOK);
}

void TFrame_Ablage::Button_Ablage_CloseClick()
{
    emit OnCloseFrame(fcmCancel);
}

bool TFrame_Ablage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StringGrid_Ablage && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The buttons are updated first, so the key checks below see the current row's state.
        Timer1Timer();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Button_Ablage_OK->isEnabled()) {
            Button_Ablage_OKClick();
            return true;
        }
        if (key == Qt::Key_Delete && Button_Ablage_Delete->isEnabled()) {
            Button_Ablage_DeleteClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zb
