/*
 * A dialog that edits one stored word list of a book. The constructor loads the list with
 * ListeLaden. Each edit action takes the current texts from Entries and hands them to a list
 * helper, which returns the row that should become current, or a negative value. SetEntries then
 * rebuilds the widget. Nothing is written until Button_SaveClick stores the whole list with
 * ListeSpeichern; Cancel closes without writing. Timer1Timer keeps the tool buttons in step with
 * the current row. The free functions run the dialog and then reload the saved list into a
 * caller's string list or drop-down.
 */
#include "gui/pages/bookings/DLG_Liste.h"

#include "gui/Messages.h"
#include "core/lists/Listen.h"
#include "core/store/SqliteDb.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zb {

TDLG_Liste::TDLG_Liste(QWidget* owner, const QString& ACaption, int AListenArt, const QString& buchId)
    : QDialog(owner)
    , FListenArt(AListenArt)
    , FBuchID(buchId)
{
    setObjectName(QStringLiteral("DLG_Liste"));
    setWindowTitle(ACaption);
    setFixedSize(465, 473);

    ListBox_Liste = new QListWidget(this);
    ListBox_Liste->setObjectName(QStringLiteral("ListBox_Liste"));
    ListBox_Liste->setUniformItemSizes(true);
    ListBox_Liste->setStyleSheet(QStringLiteral("QListWidget::item { height: 20px; }"));
    // Routes key presses on the list through eventFilter, so Return/Enter and Delete act as the
    // Edit and Delete buttons.
    ListBox_Liste->installEventFilter(this);
    // A double click takes the same path as the Edit button, including its row check.
    connect(ListBox_Liste, &QListWidget::itemDoubleClicked, this, [this] { Button_EditClick(); });

    auto tool = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setFixedSize(32, 28);
        b->setAutoRaise(false);
        return b;
    };
    Button_Add = tool("Button_Add", QStringLiteral("+"), QStringLiteral("Hinzufügen"));
    Button_Edit = tool("Button_Edit", QStringLiteral("…"), QStringLiteral("Bearbeiten"));
    Button_Up = tool("Button_Up", QStringLiteral("▲"), QStringLiteral("Nach oben verschieben"));
    Button_Down = tool("Button_Down", QStringLiteral("▼"), QStringLiteral("Nach unten verschieben"));
    Button_Delete = tool("Button_Delete", QStringLiteral("✕"), QStringLiteral("Entfernen"));
    connect(Button_Add, &QToolButton::clicked, this, &TDLG_Liste::Button_AddClick);
    connect(Button_Edit, &QToolButton::clicked, this, &TDLG_Liste::Button_EditClick);
    connect(Button_Up, &QToolButton::clicked, this, &TDLG_Liste::Button_UpClick);
    connect(Button_Down, &QToolButton::clicked, this, &TDLG_Liste::Button_DownClick);
    connect(Button_Delete, &QToolButton::clicked, this, &TDLG_Liste::Button_DeleteClick);

    Button_Save = new QPushButton(QStringLiteral("Speichern "), this);
    Button_Save->setObjectName(QStringLiteral("Button_Save"));
    // With auto-default off, Return does not press Save; inside the list, eventFilter turns Return
    // into editing instead.
    Button_Save->setAutoDefault(false);
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    Button_Cancel->setAutoDefault(false);
    connect(Button_Save, &QPushButton::clicked, this, &TDLG_Liste::Button_SaveClick);
    // Cancel rejects straight away, so the store keeps the list it had when the dialog opened.
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* tools = new QVBoxLayout;
    for (QToolButton* b : {Button_Add, Button_Edit, Button_Up, Button_Down, Button_Delete})
        tools->addWidget(b);
    tools->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(ListBox_Liste, 1);
    top->addLayout(tools);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button_Save);
    bottom->addWidget(Button_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // Starts with no current row, so Timer1Timer disables Edit, Delete, Up and Down until the user
    // picks an entry.
    SetEntries(ListeLaden(FBuchID, FListenArt), -1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TDLG_Liste::Timer1Timer);
    // The buttons also follow the list at once, not only on the next tick.
    connect(ListBox_Liste, &QListWidget::currentRowChanged, this, &TDLG_Liste::Timer1Timer);
    connect(ListBox_Liste, &QListWidget::itemSelectionChanged, this, &TDLG_Liste::Timer1Timer);
    connect(ListBox_Liste->model(), &QAbstractItemModel::rowsInserted, this, &TDLG_Liste::Timer1Timer);
    connect(ListBox_Liste->model(), &QAbstractItemModel::rowsRemoved, this, &TDLG_Liste::Timer1Timer);
    connect(ListBox_Liste->model(), &QAbstractItemModel::rowsMoved, this, &TDLG_Liste::Timer1Timer);
    Timer1->start();
    // Sets the button states once before the first timer tick.
    Timer1Timer();
}

QStringList TDLG_Liste::Entries() const
{
    QStringList out;
    for (int i = 0; i < ListBox_Liste->count(); ++i)
        out << ListBox_Liste->item(i)->text();
    return out;
}

// Rebuilds the whole widget from entries. Any current value outside 0..count-1 leaves no row
// current. For example, with 3 entries, current 3 or -1 gives no current row.
void TDLG_Liste::SetEntries(const QStringList& entries, int current)
{
    ListBox_Liste->clear();
    ListBox_Liste->addItems(entries);
    if (current >= 0 && current < ListBox_Liste->count())
        ListBox_Liste->setCurrentRow(current);
    else
        ListBox_Liste->setCurrentRow(-1);
}

void TDLG_Liste::Timer1Timer()
{
    const int row = ListBox_Liste->currentRow();
    // A current row alone is not enough: its item must also be selected. For example, with 3
    // entries and row 0 selected, Edit, Delete and Down are enabled but Up is not. With row 2
    // selected, Down is disabled.
    const bool selected = row >= 0 && row < ListBox_Liste->count() && ListBox_Liste->currentItem()->isSelected();
    Button_Edit->setEnabled(selected);
    Button_Delete->setEnabled(selected);
    Button_Up->setEnabled(selected && row > 0);
    Button_Down->setEnabled(selected && row < ListBox_Liste->count() - 1);
}

// value is both the starting text and the result. It is only overwritten when the user confirms;
// on cancel it keeps what was passed in.
bool TDLG_Liste::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    QInputDialog input(this);
    input.setObjectName(QStringLiteral("InputQuery"));
    input.setInputMode(QInputDialog::TextInput);
    input.setWindowTitle(caption);
    input.setLabelText(prompt);
    input.setTextValue(value);
    input.setOkButtonText(QStringLiteral("OK"));
    input.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (input.exec() != QDialog::Accepted)
        return false;
    value = input.textValue();
    return true;
}

void TDLG_Liste::Button_AddClick()
{
    QString value;
    if (!InputQuery(QStringLiteral("Hinzufügen"), QStringLiteral("Neuer Eintrag:"), value))
        return;
    QStringList entries = Entries();
    // The helper decides whether and where the new text goes. A negative result leaves the widget
    // as it was.
    const int at = ListeEintragHinzufuegen(entries, value);
    if (at >= 0)
        SetEntries(entries, at);
}

void TDLG_Liste::Button_EditClick()
{
    const int row = ListBox_Liste->currentRow();
    if (row < 0 || row >= ListBox_Liste->count())
        return;
    QString value = ListBox_Liste->item(row)->text();
    if (!InputQuery(QStringLiteral("Bearbeiten"), QStringLiteral("Eintrag ändern:"), value))
        return;
    QStringList entries = Entries();
    // The helper gets the original row and returns the row where the changed text now sits; that
    // row becomes current.
    const int at = ListeEintragAendern(entries, row, value);
    if (at >= 0)
        SetEntries(entries, at);
}

void TDLG_Liste::Button_UpClick()
{
    QStringList entries = Entries();
    // currentRow may be -1 here; the helper's result decides, and a negative result changes
    // nothing.
    const int at = ListeEintragVerschieben(entries, ListBox_Liste->currentRow(), -1);
    if (at >= 0)
        SetEntries(entries, at);
}

void TDLG_Liste::Button_DownClick()
{
    QStringList entries = Entries();
    const int at = ListeEintragVerschieben(entries, ListBox_Liste->currentRow(), +1);
    if (at >= 0)
        SetEntries(entries, at);
}

void TDLG_Liste::Button_DeleteClick()
{
    const int row = ListBox_Liste->currentRow();
    if (row < 0 || row >= ListBox_Liste->count())
        return;
    if (!ShowDeleteQuestion(QStringLiteral("Soll der gewählte Eintrag entfernt werden?")))
        return;
    QStringList entries = Entries();
    // Unlike the other actions, this rebuilds the widget in every case. The helper's result
    // becomes the current row, and a result outside the list leaves no row current.
    SetEntries(entries, ListeEintragEntfernen(entries, row));
}

void TDLG_Liste::Button_SaveClick()
{
    try {
        // The dialog is accepted only after the whole list was written. On a store error it stays
        // open with the unsaved entries.
        ListeSpeichern(FBuchID, FListenArt, Entries());
    } catch (const EStoreError& e) {
        // E.g. a character the store cannot hold: the message names it, and
        // the dialog stays open with the user's changes.
        ShowStoreError(e);
        return;
    }
    accept();
}

bool TDLG_Liste::eventFilter(QObject* watched, QEvent* event)
{
    // Matching keys are consumed by returning true, so the list does not also handle them. All
    // other events go on to QDialog.
    if (watched == ListBox_Liste && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Button_EditClick();
            return true;
        }
        if (key == Qt::Key_Delete) {
            Button_DeleteClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ListeBearbeiten(QWidget* parent, const QString& buchId, int art, QStringList& target)
{
    // Unknown kinds return false before any dialog is shown, and target stays unchanged.
    if (!IsListenArt(art))
        return false;
    TDLG_Liste dlg(parent, ListenName(art), art, buchId);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // target is reloaded from the store, not copied from the dialog, so it holds exactly what was
    // saved. On cancel target is left untouched.
    target = ListeLaden(buchId, art);
    return true;
}

void LadeListeInComboBox(const QString& buchId, int art, QComboBox* target)
{
    // The typed text is read before clear(), because clearing empties the edit field.
    const QString typed = target->currentText();
    target->clear();
    target->addItems(ListeLaden(buchId, art));
    // An editable box gets the typed text back verbatim. A non-editable one selects the matching
    // item, and findText's -1 leaves nothing selected.
    if (target->isEditable())
        target->setEditText(typed);
    else
        target->setCurrentIndex(target->findText(typed));
}

bool ListeBearbeiten(QWidget* parent, const QString& buchId, int art, QComboBox* target)
{
    QStringList entries;
    // The reloaded entries are not used here; the drop-down is filled from the store by
    // LadeListeInComboBox.
    if (!ListeBearbeiten(parent, buchId, art, entries))
        return false;
    LadeListeInComboBox(buchId, art, target);
    return true;
}

} // namespace zb
