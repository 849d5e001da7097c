/*
 * Lets the user pick one book from a list that leaves out the book given to the constructor, and
 * returns the picked book's key through GetBuchID. FillList fills the rows from LoadBuchChoices,
 * keeps each key in the item's UserRole data and preselects nothing. UpdateButtons keeps OK
 * enabled only while a row is selected. OK, a double click, and Return or Enter in the list all go
 * through AcceptIfSelected, so the dialog is accepted only with a selection.
 */
#include "gui/dialogs/masterdata/DLG_Buch_Change.h"

#include "core/masterdata/Firmen.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zb {

TDLG_Buch_Change::TDLG_Buch_Change(QWidget* parent, const QString& hideBuchId)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Zahlborde"));
    setModal(true);

    Label_Hinweis = new QLabel(QStringLiteral("Bitte wählen Sie ein Zahlbord:"), this);
    ListBox_Buecher = new QListWidget(this);
    ListBox_Buecher->setObjectName(QStringLiteral("ListBox_Buecher"));
    ListBox_Buecher->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox_Buecher->installEventFilter(this);
    Label_Hinweis->setBuddy(ListBox_Buecher);

    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    Button_Cancel->setAutoDefault(false);

    connect(Button_OK, &QPushButton::clicked, this, &TDLG_Buch_Change::AcceptIfSelected);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox_Buecher, &QListWidget::itemSelectionChanged, this, &TDLG_Buch_Change::UpdateButtons);
    connect(ListBox_Buecher, &QListWidget::itemDoubleClicked, this, [this] { AcceptIfSelected(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label_Hinweis);
    layout->addWidget(ListBox_Buecher, 1);
    layout->addLayout(buttons);
    resize(320, 300);

    FillList(hideBuchId);
    // Called once here because FillList leaves nothing selected, so OK starts disabled.
    UpdateButtons();
}

void TDLG_Buch_Change::FillList(const QString& hideBuchId)
{
    ListBox_Buecher->clear();
    for (const auto& [name, buchId] : zb::LoadBuchChoices(hideBuchId)) {
        auto* item = new QListWidgetItem(name);
        item->setData(Qt::UserRole, buchId);
        ListBox_Buecher->addItem(item);
    }
    // No row is chosen for the user.
    ListBox_Buecher->setCurrentRow(-1);
    ListBox_Buecher->clearSelection();
}

QString TDLG_Buch_Change::GetBuchID() const
{
    const QList<QListWidgetItem*> selected = ListBox_Buecher->selectedItems();
    // With single selection at most one item is selected; its UserRole data is the key stored by
    // FillList.
    return selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
}

void TDLG_Buch_Change::UpdateButtons() { Button_OK->setEnabled(!ListBox_Buecher->selectedItems().isEmpty()); }

void TDLG_Buch_Change::AcceptIfSelected()
{
    if (!ListBox_Buecher->selectedItems().isEmpty())
        accept();
}

bool TDLG_Buch_Change::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBox_Buecher && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            AcceptIfSelected();
            // The key press is consumed even without a selection, so Return in the list never
            // reaches the default OK button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDLG_Buch_Change::showEvent(QShowEvent* event)
{
    // The base showEvent runs first and the move follows. Centring uses the frame geometry, so the
    // title bar is included. The parent's screen is used when there is a parent, otherwise the
    // primary screen; with no screen the position is left alone.
    QDialog::showEvent(event);
    // Centred on the screen, not on the window that opened it.
    QScreen* s = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (s) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace zb
