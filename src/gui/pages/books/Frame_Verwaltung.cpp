/*
 * Keeps the book list and the edit panel in step through FBuchID, the key of the book the fields
 * show. Selecting a line loads that book; "Neu" clears the selection and FBuchID so the panel
 * takes a new book; saving updates or creates the record, refills the list and reselects the key;
 * deleting removes the record and its line. Each line carries its TBuchDaten under Qt::UserRole.
 * Timer1Timer sets the enabled states from the selection, FBuchID and the name, every 300 ms and
 * right after changes. Opening is queued, so OnCloseFrame goes out only after the current input
 * event.
 */
#include "gui/pages/books/Frame_Verwaltung.h"

#include "core/AppState.h"
#include "core/documents/BuchungDokument.h"
#include "gui/Messages.h"
#include "gui/controls/VGradPanel.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

namespace zb {

namespace {
const QString kNoBezeichnung = QStringLiteral("Es wurde keine Bezeichnung angegeben!");
const QString kBadStartjahr = QStringLiteral("Das erste Buchungsjahr ist ungültig!");
const QString kLimit = QStringLiteral("Mit diesem Programm können Sie max. 10 Zahlborde anlegen!");
// Stops the build if the page's kMaxBuecher and the core's zb::kMaxBuecher ever differ.
static_assert(TFrame_Verwaltung::kMaxBuecher == zb::kMaxBuecher);

// Base colour of the start-year field: white while a new book is typed, grey once the book exists
// and its first year can no longer be changed.
const QColor kEditEnabled(Qt::white);
const QColor kEditLocked(0xE4, 0xE4, 0xE4);

// Book list lines are 20 pixels high whatever the font.
class LineHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Keeps the width the style computes and forces only the height; with setUniformItemSizes the
    // list may use one line's size for all.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(20);
        return size;
    }
};

// Whitespace-only text counts as empty, for book keys as well as for the name field.
bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}
} // namespace

TFrame_Verwaltung::TFrame_Verwaltung(QWidget* parent)
    : TFrame(parent)
{
    BuildControls();

    // The list is filled before FBuchID is set, so SelectBuch can find the open book's line;
    // selecting it fires itemSelectionChanged, which ListBox_BuecherClick turns into filling the
    // edit panel.
    FillBuchList();
    // If the open book's key has no line, FBuchID keeps it until the fallback below selects row 0,
    // whose click handler then replaces FBuchID with that line's key; with an empty list and no
    // open book FBuchID stays blank and the panel starts as a new book.
    FBuchID = App().CurrentBuchID;
    SelectBuch(FBuchID);
    // The list starts with its current row selected (the open book, else
    // the first), so the first arrow key moves on from it and Enter, Entf
    // and Strg+O work at once, with a single book too.
    if (!SelectedItem() && ListBox_Buecher->count() > 0) {
        ListBox_Buecher->setCurrentRow(0);
        ListBox_Buecher->item(0)->setSelected(true);
    }
    // Set once here; afterwards only saving and deleting refresh the status text, not a plain
    // change of selection.
    SetStatusText();

    // The 300 ms timer repeats what the signals below already trigger, so the enabled states also
    // catch up with any change no signal reports.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TFrame_Verwaltung::Timer1Timer);
    // The enabled states also follow each change at once.
    connect(ListBox_Buecher, &QListWidget::itemSelectionChanged, this, &TFrame_Verwaltung::Timer1Timer);
    // A current-row change without a selection change, such as from SelectFirstOnNavigation, also
    // refreshes the states.
    connect(ListBox_Buecher, &QListWidget::currentRowChanged, this, &TFrame_Verwaltung::Timer1Timer);
    connect(Edit_Bezeichnung, &QLineEdit::textChanged, this, &TFrame_Verwaltung::Timer1Timer);
    // One run before the timer starts, so the buttons are right before the first tick.
    Timer1Timer();
    Timer1->start();
}

TFrame_Verwaltung::~TFrame_Verwaltung() = default;

// A function-local static, so one callback is shared by every page instance and outlives any page;
// OpenBuch calls it only when it has been assigned.
std::function<void(const QString& buchId)>& TFrame_Verwaltung::ReminderCheck()
{
    static std::function<void(const QString&)> check;
    return check;
}

// ---------------------------------------------------------------- layout

void TFrame_Verwaltung::BuildControls()
{
    GroupBox_Buecher = new QGroupBox(QStringLiteral("Zahlborde verwalten"), this);
    GroupBox_Buecher->setObjectName(QStringLiteral("GroupBox_Buecher"));
    // Fixed size, so PlaceGroupBox can centre the box from kBoxWidth and kBoxHeight alone.
    GroupBox_Buecher->setFixedSize(kBoxWidth, kBoxHeight);

    ListBox_Buecher = new QListWidget(GroupBox_Buecher);
    ListBox_Buecher->setObjectName(QStringLiteral("ListBox_Buecher"));
    ListBox_Buecher->setGeometry(16, 28, 250, 290);
    ListBox_Buecher->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox_Buecher->setUniformItemSizes(true);
    // Parented to the list, so the delegate is deleted with it.
    ListBox_Buecher->setItemDelegate(new LineHeightDelegate(ListBox_Buecher));
    // Lets eventFilter see the list's key presses before the list moves its current row.
    ListBox_Buecher->installEventFilter(this);
    // Runs on every selection change, programmatic ones included, so SelectBuch and the
    // constructor's fallback also load the edit panel; a change to no selection is ignored there.
    connect(ListBox_Buecher, &QListWidget::itemSelectionChanged, this, &TFrame_Verwaltung::ListBox_BuecherClick);
    // Enabled states follow a change at once; the timer only catches up.
    connect(ListBox_Buecher, &QListWidget::itemSelectionChanged, this, &TFrame_Verwaltung::Timer1Timer);
    // A double click opens only when a line is selected after it.
    connect(ListBox_Buecher, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        if (SelectedItem())
            TB_Buch_OpenClick();
    });

    auto* toolBar = new QWidget(GroupBox_Buecher);
    toolBar->setObjectName(QStringLiteral("ToolBar_Buecher"));
    toolBar->setGeometry(16, 324, 250, 34);
    auto* toolLayout = new QHBoxLayout(toolBar);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(4);
    // Text-only, auto-raised buttons with an Expanding policy, so the three split the 250 pixel
    // bar evenly.
    auto makeToolButton = [&](const char* name, const QString& caption, const QString& hint) {
        auto* button = new QToolButton(toolBar);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setToolTip(hint);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        toolLayout->addWidget(button);
        return button;
    };
    TB_Buch_New = makeToolButton("TB_Buch_New", QStringLiteral("Neu"), QStringLiteral("Neues Zahlbord erstellen (Strg+N)"));
    TB_Buch_Delete = makeToolButton("TB_Buch_Delete", QStringLiteral("Entfernen"), QStringLiteral("Zahlbord entfernen (Entf)"));
    TB_Buch_Open = makeToolButton("TB_Buch_Open", QStringLiteral("Öffnen"), QStringLiteral("Zahlbord öffnen (Strg+O)"));
    connect(TB_Buch_New, &QToolButton::clicked, this, &TFrame_Verwaltung::TB_Buch_NewClick);
    connect(TB_Buch_Delete, &QToolButton::clicked, this, &TFrame_Verwaltung::TB_Buch_DeleteClick);
    connect(TB_Buch_Open, &QToolButton::clicked, this, &TFrame_Verwaltung::TB_Buch_OpenClick);

    // Right column of the box: it starts 290 pixels in and is 294 wide, ending at 584 inside the
    // 600 pixel box.
    const int x = 290;
    const int w = 294;

    Label_Bezeichnung = new QLabel(QStringLiteral("Bezeichnung:"), GroupBox_Buecher);
    Label_Bezeichnung->setObjectName(QStringLiteral("Label_Bezeichnung"));
    Label_Bezeichnung->setGeometry(x, 28, w, 18);
    Edit_Bezeichnung = new QLineEdit(GroupBox_Buecher);
    Edit_Bezeichnung->setObjectName(QStringLiteral("Edit_Bezeichnung"));
    Edit_Bezeichnung->setGeometry(x, 46, w, 24);
    // Book names are limited to 50 characters at input.
    Edit_Bezeichnung->setMaxLength(50);
    connect(Edit_Bezeichnung, &QLineEdit::textChanged, this, &TFrame_Verwaltung::Timer1Timer);
    Label_Bezeichnung->setBuddy(Edit_Bezeichnung);

    Label_Beschreibung = new QLabel(QStringLiteral("Beschreibung:"), GroupBox_Buecher);
    Label_Beschreibung->setObjectName(QStringLiteral("Label_Beschreibung"));
    Label_Beschreibung->setGeometry(x, 80, w, 18);
    Memo_Beschreibung = new QPlainTextEdit(GroupBox_Buecher);
    Memo_Beschreibung->setObjectName(QStringLiteral("Memo_Beschreibung"));
    Memo_Beschreibung->setGeometry(x, 98, w, 172);
    Memo_Beschreibung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the start-year field instead of typing a tab character into the description.
    Memo_Beschreibung->setTabChangesFocus(true);
    Label_Beschreibung->setBuddy(Memo_Beschreibung);

    Label_Startjahr = new QLabel(QStringLiteral("Erstes Buchungsjahr:"), GroupBox_Buecher);
    Label_Startjahr->setObjectName(QStringLiteral("Label_Startjahr"));
    Label_Startjahr->setGeometry(x, 282, 180, 18);
    Edit_Startjahr = new QLineEdit(GroupBox_Buecher);
    Edit_Startjahr->setObjectName(QStringLiteral("Edit_Startjahr"));
    Edit_Startjahr->setGeometry(x, 300, 80, 24);
    // Up to four digits; text() leaves out the blanks of a partly filled field.
    Edit_Startjahr->setInputMask(QStringLiteral("0000;_"));
    Edit_Startjahr->setAlignment(Qt::AlignCenter);
    Label_Startjahr->setBuddy(Edit_Startjahr);

    Button_Buch_Speichern = new QPushButton(QStringLiteral("Speichern"), GroupBox_Buecher);
    Button_Buch_Speichern->setObjectName(QStringLiteral("Button_Buch_Speichern"));
    Button_Buch_Speichern->setToolTip(QStringLiteral("Änderungen speichern (Strg+S)"));
    // Right-aligned with the column: 290 + 294 − 110 = 474.
    Button_Buch_Speichern->setGeometry(x + w - 110, 330, 110, 28);
    connect(Button_Buch_Speichern, &QPushButton::clicked, this, &TFrame_Verwaltung::Button_Buch_SpeichernClick);

    VGradPanel_Status_Info = new TVGradPanel(this);
    VGradPanel_Status_Info->setObjectName(QStringLiteral("VGradPanel_Status_Info"));

    // Tab goes from the list through the three tool buttons, then the fields top to bottom, and
    // the save button last.
    setTabOrder(ListBox_Buecher, TB_Buch_New);
    setTabOrder(TB_Buch_New, TB_Buch_Delete);
    setTabOrder(TB_Buch_Delete, TB_Buch_Open);
    setTabOrder(TB_Buch_Open, Edit_Bezeichnung);
    setTabOrder(Edit_Bezeichnung, Memo_Beschreibung);
    setTabOrder(Memo_Beschreibung, Edit_Startjahr);
    setTabOrder(Edit_Startjahr, Button_Buch_Speichern);

    // Placed once here as well as on every resize.
    PlaceGroupBox();
}

void TFrame_Verwaltung::PlaceGroupBox()
{
    const int w = width();
    const int h = height();
    // Centres the box and lifts it 21 pixels; e.g. an 800×600 page gives x = 400 − 300 = 100 and y
    // = 300 − 187 − 21 = 92, with 375 / 2 rounded down to 187.
    GroupBox_Buecher->move(w / 2 - kBoxWidth / 2, h / 2 - kBoxHeight / 2 - 21);
    const int statusHeight = VGradPanel_Status_Info->height();
    // The status panel keeps its own height and spans the full width at the bottom.
    VGradPanel_Status_Info->setGeometry(0, h - statusHeight, w, statusHeight);
}

void TFrame_Verwaltung::resizeEvent(QResizeEvent* event)
{
    TFrame::resizeEvent(event);
    PlaceGroupBox();
}

bool TFrame_Verwaltung::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the list opens the selected book. Del is not handled here:
    // the main window already routes it to the page as fkDelete.
    if (watched == ListBox_Buecher && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Navigation keys are handled first, so with nothing selected they select a line instead
        // of moving past it.
        if (SelectFirstOnNavigation(key->key()))
            return true;
        // Ctrl+Enter, and Enter with no selected line, pass on unhandled.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & Qt::ControlModifier) && SelectedItem()) {
            TB_Buch_OpenClick();
            return true;
        }
    }
    return TFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------- list

void TFrame_Verwaltung::FillBuchList()
{
    // The line data lives in the items and goes with them.
    ListBox_Buecher->clear();
    QList<QPair<QString, TBuchDaten>> rows;
    // On a store error the message is shown and the list stays empty, since it was cleared before
    // loading.
    try {
        rows = LoadBuchRows();
    } catch (const zb::EStoreError& e) {
        ShowStoreError(e);
        return;
    }
    for (const auto& row : rows) {
        auto* item = new QListWidgetItem(row.first);
        // The whole TBuchDaten goes into the item; BuchDaten, SelectBuch, GetBuchID and
        // ListBox_BuecherClick read it back with value<TBuchDaten>().
        item->setData(Qt::UserRole, QVariant::fromValue(row.second));
        ListBox_Buecher->addItem(item);
    }
}

TBuchDaten TFrame_Verwaltung::BuchDaten(int row) const
{
    const QListWidgetItem* item = ListBox_Buecher->item(row);
    // A row out of range has no item and yields a default-constructed TBuchDaten.
    return item ? item->data(Qt::UserRole).value<TBuchDaten>() : TBuchDaten();
}

bool TFrame_Verwaltung::SelectFirstOnNavigation(int key)
{
    // After "Neu" or a deletion no line is selected, and Qt makes the first
    // line current, without selecting it, when the list gets the focus; the
    // first arrow key would then move on to the second line, and with a
    // single book nothing could be selected at all. While no line is
    // selected, a navigation key selects the current line (the first when
    // there is none); End selects the last.
    if (SelectedItem() || ListBox_Buecher->count() == 0)
        return false;
    int row = -1;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // E.g. nothing selected and current row 2: Down selects row 2 rather than moving to row 3;
        // with no current row at all, row 0 is taken.
        row = ListBox_Buecher->currentRow() >= 0 ? ListBox_Buecher->currentRow() : 0;
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = ListBox_Buecher->count() - 1;
        break;
    default:
        return false;
    }
    QListWidgetItem* item = ListBox_Buecher->item(row);
    ListBox_Buecher->setCurrentItem(item);
    // Returning true swallows the key, so the list does not move on as well.
    item->setSelected(true);
    return true;
}

QListWidgetItem* TFrame_Verwaltung::SelectedItem() const
{
    const QList<QListWidgetItem*> selected = ListBox_Buecher->selectedItems();
    // With SingleSelection at most one line is selected, so the first is the selection.
    return selected.isEmpty() ? nullptr : selected.first();
}

void TFrame_Verwaltung::SelectBuch(const QString& buchId)
{
    // A blank key, like a key with no line, leaves the selection as it was.
    if (isBlank(buchId))
        return;
    for (int i = 0; i < ListBox_Buecher->count(); ++i) {
        QListWidgetItem* item = ListBox_Buecher->item(i);
        if (item->data(Qt::UserRole).value<TBuchDaten>().Buch_ID == buchId) {
            // Both current item and selection are set, so arrow keys continue from this line.
            ListBox_Buecher->setCurrentItem(item);
            item->setSelected(true);
            return;
        }
    }
}

QString TFrame_Verwaltung::GetBuchID() const
{
    const QListWidgetItem* item = SelectedItem();
    return item ? item->data(Qt::UserRole).value<TBuchDaten>().Buch_ID : QString();
}

QString TFrame_Verwaltung::GetBuchName() const
{
    const QListWidgetItem* item = SelectedItem();
    return item ? item->text() : QString();
}

bool TFrame_Verwaltung::CanCloseFrame() const
{
    // True when the application has an open book or the panel shows a saved book; with both keys
    // blank OpenBuch does nothing.
    return !isBlank(App().CurrentBuchID) || !isBlank(FBuchID);
}

void TFrame_Verwaltung::ListBox_BuecherClick()
{
    const QListWidgetItem* item = SelectedItem();
    // Deselection, as in "Neu" and after a delete, keeps the fields; those handlers clear them
    // themselves.
    if (!item)
        return;
    FBuchID = item->data(Qt::UserRole).value<TBuchDaten>().Buch_ID;
    // The states are recomputed before loading, so the start-year lock already follows the new
    // FBuchID.
    Timer1Timer();
    // A line with a blank key shows empty fields and counts as a new book.
    if (isBlank(FBuchID))
        ClearFields();
    else
        ShowBuch(FBuchID);
}

void TFrame_Verwaltung::SetStatusText()
{
    const int count = ListBox_Buecher->count();
    // Checked in this order: e.g. three lines with none selected give "Bitte wählen Sie ein
    // Zahlbord...", with one selected "3 Zahlborde vorhanden...".
    QString text;
    if (count == 0)
        text = QStringLiteral("Bitte erstellen Sie ein neues Zahlbord...");
    else if (!SelectedItem())
        text = QStringLiteral("Bitte wählen Sie ein Zahlbord...");
    else if (count == 1)
        text = QStringLiteral("1 Zahlbord vorhanden...");
    else
        text = QString::number(count) + QStringLiteral(" Zahlborde vorhanden...");
    VGradPanel_Status_Info->SetCaption(text);
}

// ---------------------------------------------------------------- edit panel

void TFrame_Verwaltung::ShowBuch(const QString& buchId)
{
    TBuchRecord record;
    bool found = false;
    // A store error is reported and then treated like a missing record: the fields are cleared.
    try {
        found = LoadBuch(buchId, record);
    } catch (const zb::EStoreError& e) {
        ShowStoreError(e);
    }
    if (!found) {
        ClearFields();
        return;
    }
    Edit_Bezeichnung->setText(record.Bezeichnung);
    // The first year is kept as text in the record and fills the masked field as such.
    Edit_Startjahr->setText(record.Startjahr);
    Memo_Beschreibung->setPlainText(record.Beschreibung);
}

void TFrame_Verwaltung::ClearFields()
{
    Edit_Bezeichnung->clear();
    Edit_Startjahr->clear();
    Memo_Beschreibung->clear();
}

void TFrame_Verwaltung::Timer1Timer()
{
    const bool selected = SelectedItem() != nullptr;
    // Deleting and opening need a selected line.
    TB_Buch_Delete->setEnabled(selected);
    TB_Buch_Open->setEnabled(selected);

    // The first year can be typed only while a new book is entered; an existing book's year stays
    // locked.
    const bool newBuch = isBlank(FBuchID);
    Edit_Startjahr->setEnabled(newBuch);
    const QColor base = newBuch ? kEditEnabled : kEditLocked;
    // The palette is replaced only when the colour differs, so the 300 ms tick does not reset it
    // each time.
    if (Edit_Startjahr->palette().color(QPalette::Base) != base) {
        QPalette palette = Edit_Startjahr->palette();
        palette.setColor(QPalette::Base, base);
        Edit_Startjahr->setPalette(palette);
    }

    // Saving needs a non-blank name; the first year is checked only when Save is clicked.
    Button_Buch_Speichern->setEnabled(!isBlank(Edit_Bezeichnung->text()));
}

// ---------------------------------------------------------------- commands

void TFrame_Verwaltung::OnKeyClicked(TFrameKeyTyp key)
{
    // Main-window keys run the same handlers as the buttons, and only while that button is
    // enabled, so keys follow the states Timer1Timer sets.
    switch (key) {
    case fkNew:
        if (TB_Buch_New->isEnabled())
            TB_Buch_NewClick();
        break;
    case fkSave:
        if (Button_Buch_Speichern->isEnabled())
            Button_Buch_SpeichernClick();
        break;
    case fkOpen:
        if (TB_Buch_Open->isEnabled())
            TB_Buch_OpenClick();
        break;
    case fkDelete:
        if (TB_Buch_Delete->isEnabled())
            TB_Buch_DeleteClick();
        break;
    default:
        break;
    }
}

void TFrame_Verwaltung::TB_Buch_NewClick()
{
    bool full = false;
    try {
        // The limit is checked in the store before anything is cleared; on a store error the panel
        // stays as it is.
        full = zb::BuchLimitReached(Store());
    } catch (const zb::EStoreError& e) {
        ShowStoreError(e);
        return;
    }
    if (full) {
        ShowInfoBox(kLimit);
        return;
    }
    // Clearing the selection does not empty the fields, since ListBox_BuecherClick ignores it;
    // they are cleared explicitly below.
    ListBox_Buecher->clearSelection();
    ListBox_Buecher->setCurrentItem(nullptr);
    // A blank FBuchID unlocks the start-year field and makes the next save create a book.
    FBuchID.clear();
    ClearFields();
    Timer1Timer();
    ShowInfoBox(QStringLiteral("Bitte tragen Sie die entsprechenden Daten ein und speichern Sie das neue Zahlbord."));
    Edit_Bezeichnung->setFocus();
}

void TFrame_Verwaltung::Button_Buch_SpeichernClick()
{
    // Both checks run, so a missing name and a bad year are shown together.
    QStringList problems;
    if (isBlank(Edit_Bezeichnung->text()))
        problems << kNoBezeichnung;
    if (!IsValidStartjahr(Edit_Startjahr->text()))
        problems << kBadStartjahr;
    if (!problems.isEmpty()) {
        ShowIncompleteInput(problems);
        return;
    }

    // Texts are stored as typed, blanks included.
    const TBuchRecord record {Edit_Bezeichnung->text(), Edit_Startjahr->text(), Memo_Beschreibung->toPlainText()};
    // A copy: FBuchID takes the new key only after the write succeeded, so a failed create keeps
    // the panel in new-book mode.
    QString buchId = FBuchID;
    try {
        // Each book has its own documents folder: a name whose folder is
        // another book's folder is refused; the input stays.
        const QString other = zb::BuchOrdnerBelegtVon(buchId, record.Bezeichnung);
        if (!other.isEmpty()) {
            ShowErrorBox(QStringLiteral("Das Zahlbord \"") + other
                         + QStringLiteral("\" verwendet bereits denselben Ordner für die Dokumente. Bitte wählen Sie "
                                          "eine andere Bezeichnung."));
            return;
        }
        // An existing key is updated; a blank one creates a book and yields its new key.
        if (!isBlank(buchId)) {
            UpdateBuch(buchId, record);
        } else {
            // "Neu" checks the limit too, but a new book can also be typed
            // straight into the empty panel: the core checks it again.
            buchId = zb::CreateBuch(Store(), record);
        }
    } catch (const zb::EStoreError& e) {
        // Nothing was written; the typed texts stay in the fields.
        ShowStoreError(e);
        return;
    }

    FBuchID = buchId;
    // The list is rebuilt from the store and the saved key reselected, which reloads the fields
    // from the stored record through ListBox_BuecherClick.
    FillBuchList();
    SelectBuch(FBuchID);
    SetStatusText();
    Timer1Timer();
}

void TFrame_Verwaltung::TB_Buch_DeleteClick()
{
    // A second delete command for the same key press finds no selected line.
    QListWidgetItem* item = SelectedItem();
    // Needs a selected line and a saved book.
    if (!item || isBlank(FBuchID))
        return;
    // The book open in the application cannot be deleted.
    if (FBuchID == App().CurrentBuchID) {
        ShowInfoBox(QStringLiteral("Das aktuelle Zahlbord kann nicht gelöscht werden!"));
        return;
    }
    if (!ShowDeleteQuestion(QStringLiteral("Sind Sie sicher, dass das Zahlbord \"") + item->text()
                            + QStringLiteral("\" und alle enthaltenen Buchungen gelöscht werden sollen?")))
        return;
    try {
        // Removes the book together with its bookings, as the question says.
        zb::RemoveBuch(Store(), FBuchID);
    } catch (const zb::EStoreError& e) {
        // The cascade was rolled back; a German reason is added where the
        // engine gave one of the known faults.
        ShowStoreError(e, QStringLiteral("Das Zahlbord konnte nicht gelöscht werden!"));
        return;
    }

    // Leave no line selected, so removing the line does not load another book.
    ListBox_Buecher->clearSelection();
    ListBox_Buecher->setCurrentItem(nullptr);
    // Walks backwards because takeItem shifts the later rows up; every line with the deleted key
    // goes.
    for (int i = ListBox_Buecher->count() - 1; i >= 0; --i) {
        if (ListBox_Buecher->item(i)->data(Qt::UserRole).value<TBuchDaten>().Buch_ID == FBuchID)
            delete ListBox_Buecher->takeItem(i);
    }
    ClearFields();
    // What is typed next is a new book.
    FBuchID.clear();
    // Afterwards nothing is selected, so the status asks to choose a book, or to create one if the
    // list is now empty.
    SetStatusText();
    Timer1Timer();
}

void TFrame_Verwaltung::TB_Buch_OpenClick()
{
    // Opening destroys the page, so it runs only after the current input
    // event has been handled.
    if (FOpenPending || !SelectedItem())
        return;
    // Set until OpenBuch runs, so a second Enter or double click before then queues nothing more.
    FOpenPending = true;
    QMetaObject::invokeMethod(this, &TFrame_Verwaltung::OpenBuch, Qt::QueuedConnection);
}

void TFrame_Verwaltung::OpenBuch()
{
    // Reset first, so a refused open can be tried again.
    FOpenPending = false;
    // Nothing happens when there is neither an open book nor a shown book.
    if (!CanCloseFrame())
        return;
    const QString buchId = GetBuchID();
    // The reminder check runs only for a non-empty selected key and an assigned callback.
    if (!buchId.isEmpty() && ReminderCheck())
        ReminderCheck()(buchId);
    // Raised whenever CanCloseFrame holds, even if the selection is empty by now.
    emit OnCloseFrame(fcmOK);
}

} // namespace zb
