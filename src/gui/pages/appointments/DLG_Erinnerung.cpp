/*
 * Shows the due appointments of a book in a modal dialog and lets the user edit or delete one.
 * CheckErinnerungsTermine loads the rows and stores each line's keys in its list item, where
 * SelectedTerminID reads them back; the timer, the selection signal, the handlers and the key
 * filter all decide from that key. After an accepted edit or a successful delete the list is
 * reloaded for the book kept in FBuchID. ShowDueReminders fills the dialog before deciding to show
 * it, and InstallReminderCheck hooks that call into the book management page.
 */
#include "gui/pages/appointments/DLG_Erinnerung.h"
#include "gui/pages/appointments/TerminListKeys.h"

#include "core/FormatSettings.h"
#include "gui/Messages.h"
#include "core/appointments/Termine.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"
#include "gui/HelpViewer.h"
#include "gui/pages/appointments/DLG_Termin.h"
#include "gui/pages/books/Frame_Verwaltung.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace zb {

namespace {
// Background of the title panel; its text is drawn white on it.
const QColor kTitleColor(0x16, 0x63, 0xA7);

// List lines are 20 pixels high whatever the font.
class LineHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the height is replaced; the width still comes from the base delegate, and with uniform
    // item sizes every line ends up 20 pixels high.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(20);
        return size;
    }
};
} // namespace

TDLG_Erinnerung::TDLG_Erinnerung(QWidget* owner)
    : QDialog(owner)
{
    // The controls must exist before Timer1Timer runs, because it reads the list and sets the
    // buttons.
    BuildControls();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TDLG_Erinnerung::Timer1Timer);
    // One call right away, so Edit and Delete start disabled instead of waiting 300 ms for the
    // first tick.
    Timer1Timer();
    Timer1->start();
}

// The line records live in the list items and go with them.
TDLG_Erinnerung::~TDLG_Erinnerung() = default;

void TDLG_Erinnerung::BuildControls()
{
    setObjectName(QStringLiteral("DLG_Erinnerung"));
    setWindowTitle(QStringLiteral("Termine"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(480, 330);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(10);

    auto* title = new QWidget(this);
    title->setObjectName(QStringLiteral("Panel_Title"));
    title->setAutoFillBackground(true);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::Window, kTitleColor);
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(titlePalette);
    title->setFixedHeight(48);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(12, 6, 12, 6);
    auto* symbol = new QLabel(title);
    symbol->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    titleLayout->addWidget(symbol);
    auto* headline = new QLabel(QStringLiteral("Erinnerung an Termine"), title);
    headline->setObjectName(QStringLiteral("Label_Title"));
    QFont font = headline->font();
    font.setPixelSize(16);
    headline->setFont(font);
    titleLayout->addWidget(headline, 1);
    layout->addWidget(title);

    ListBox_Erinnerung = new QListWidget(this);
    ListBox_Erinnerung->setObjectName(QStringLiteral("ListBox_Erinnerung"));
    ListBox_Erinnerung->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox_Erinnerung->setUniformItemSizes(true);
    ListBox_Erinnerung->setItemDelegate(new LineHeightDelegate(ListBox_Erinnerung));
    // Key presses on the list go through eventFilter, which hands them to HandleTerminListKey.
    ListBox_Erinnerung->installEventFilter(this);
    // A double-click edits only when the selected line carries a key.
    connect(ListBox_Erinnerung, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        if (!SelectedTerminID().isEmpty())
            Button_EditClick();
    });
    // The buttons follow a selection change at once; the timer only catches up.
    connect(ListBox_Erinnerung, &QListWidget::itemSelectionChanged, this, &TDLG_Erinnerung::Timer1Timer);
    auto* listRow = new QHBoxLayout;
    listRow->setContentsMargins(12, 0, 12, 0);
    listRow->addWidget(ListBox_Erinnerung);
    layout->addLayout(listRow, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    auto makeButton = [&](const char* name, const QString& caption, const QString& hint) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(hint);
        // Enter belongs to the list (edit), not to a default button.
        button->setAutoDefault(false);
        return button;
    };
    Button_Help = makeButton("Button_Help", QStringLiteral("?"), QStringLiteral("Hilfe"));
    Button_Help->setFixedWidth(28);
    Button_Edit = makeButton("Button_Edit", QStringLiteral("Bearbeiten"), QStringLiteral("Termindaten bearbeiten (Enter)"));
    Button_Delete = makeButton("Button_Delete", QStringLiteral("Entfernen"), QStringLiteral("Termindaten löschen (Entf)"));
    Button_Close = makeButton("Button_Close", QStringLiteral("Schließen"), QStringLiteral("Dialog schließen (Esc)"));
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_Edit);
    buttons->addWidget(Button_Delete);
    buttons->addWidget(Button_Close);
    layout->addLayout(buttons);
    // Opens this dialog's own help topic, kHelpTopic.
    connect(Button_Help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(Button_Edit, &QPushButton::clicked, this, &TDLG_Erinnerung::Button_EditClick);
    connect(Button_Delete, &QPushButton::clicked, this, &TDLG_Erinnerung::Button_DeleteClick);
    // Closing rejects; ShowDueReminders does not look at the exec() result.
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDLG_Erinnerung::eventFilter(QObject* watched, QEvent* event)
{
    // Passes the key handler whether a line is selected plus the edit and delete actions; a key it
    // reports as handled is consumed, every other event goes to the default filtering.
    if (watched == ListBox_Erinnerung
        && HandleTerminListKey(event, !SelectedTerminID().isEmpty(), [this] { Button_EditClick(); },
                               [this] { Button_DeleteClick(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TDLG_Erinnerung::CheckErinnerungsTermine(const QString& buchId)
{
    // Remembered so that edit and delete can reload the list for the same book later.
    FBuchID = buchId;
    // Cleared before loading, so on a store error the list stays empty and the method returns
    // false.
    ListBox_Erinnerung->clear();
    QList<zb::TTermin> rows;
    try {
        // Which appointments count as due for the local date of today is decided inside
        // LoadDueTermine.
        rows = zb::LoadDueTermine(Store(), buchId, zb::LocalToday());
    } catch (const zb::EStoreError& e) {
        ShowStoreError(e);
        return false;
    }
    for (const zb::TTermin& t : rows) {
        // An invalid date becomes an empty string, so such a line starts with the two spaces and
        // then the description.
        const QString date = t.Datum.isValid() ? FormatDate(t.Datum) : QString();
        auto* item = new QListWidgetItem(date + QStringLiteral("  ") + t.Beschreibung);
        // Both keys ride in UserRole; SelectedTerminID takes Termin_ID back out of it.
        item->setData(Qt::UserRole, QVariant::fromValue(TTerminData {t.Termin_ID, t.Buch_ID}));
        ListBox_Erinnerung->addItem(item);
    }
    Timer1Timer();
    return !rows.isEmpty();
}

QString TDLG_Erinnerung::SelectedTerminID() const
{
    const QList<QListWidgetItem*> selected = ListBox_Erinnerung->selectedItems();
    // The list allows single selection only, so the first selected item is the only one.
    return selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).value<TTerminData>().Termin_ID;
}

void TDLG_Erinnerung::Timer1Timer()
{
    const bool selected = !SelectedTerminID().isEmpty();
    Button_Edit->setEnabled(selected);
    Button_Delete->setEnabled(selected);
}

void TDLG_Erinnerung::Button_EditClick()
{
    const QString terminId = SelectedTerminID();
    if (terminId.isEmpty())
        return;
    // The edit dialog gets the book key too; on Accepted the list is reloaded from the store so
    // the line shows what was saved.
    TDLG_Termin dialog(this, terminId, FBuchID);
    if (dialog.exec() == QDialog::Accepted)
        CheckErinnerungsTermine(FBuchID);
}

void TDLG_Erinnerung::Button_DeleteClick()
{
    const QString terminId = SelectedTerminID();
    if (terminId.isEmpty())
        return;
    // Nothing is removed when the user declines.
    if (!ShowDeleteQuestion(QStringLiteral("Sind Sie sicher, dass der gewählte Termin gelöscht werden soll?")))
        return;
    try {
        zb::RemoveTermin(Store(), terminId);
    } catch (const zb::EStoreError& e) {
        ShowStoreError(e, QStringLiteral("Der gewählte Termin konnte nicht gelöscht werden!"));
        return;
    }
    // Reloaded only after the removal succeeded; on an error the line stays as it was.
    CheckErinnerungsTermine(FBuchID);
}

bool ShowDueReminders(const QString& buchId, QWidget* owner)
{
    // The list is filled before anything is shown, so a book with nothing due shows no dialog and
    // plays no sound.
    TDLG_Erinnerung dialog(owner);
    if (!dialog.CheckErinnerungsTermine(buchId))
        return false;
    PlayMessageSound(TMsgSound::msWarning);
    dialog.exec();
    return true;
}

void InstallReminderCheck()
{
    // ReminderCheck hands out a stored callable; assigning replaces any earlier one. The owner is
    // whatever window is active when a book is opened and may be null.
    TFrame_Verwaltung::ReminderCheck() = [](const QString& buchId) {
        ShowDueReminders(buchId, QApplication::activeWindow());
    };
}

} // namespace zb
