/*
 * Lets the user pick one scanner from the devices a TSaneScanner reports through its DevicesListed
 * signal. The constructor connects to that signal before asking the scanner to list devices. The
 * first answer fills the rows, preselects the requested row and disconnects, so later lists from
 * the same scanner leave the dialog untouched. A 300 ms timer and every row change recompute
 * whether OK is enabled. A double-click accepts only under the same condition.
 */
#include "gui/dialogs/scan/DLG_Select_Source.h"

#include "gui/Messages.h"
#include "render/scan/SaneScanner.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zb {

TDLG_Select_Source::TDLG_Select_Source(QWidget* owner, TSaneScanner* scanner, int selectIndex)
    : QDialog(owner)
    , FSelectIndex(selectIndex)
{
    setObjectName(QStringLiteral("DLG_Select_Source"));
    setWindowTitle(QStringLiteral("Quellgerät wählen..."));
    resize(360, 260);

    auto* layout = new QVBoxLayout(this);
    ListBox_Source = new QListWidget(this);
    ListBox_Source->setObjectName(QStringLiteral("ListBox_Source"));
    layout->addWidget(ListBox_Source);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    layout->addLayout(buttons);
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click goes through the same rule as OK, so it does nothing while no row is
    // selected.
    connect(ListBox_Source, &QListWidget::itemDoubleClicked, this, [this] {
        if (Button_OK->isEnabled())
            accept();
    });

    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TDLG_Select_Source::Timer1Timer);
    connect(ListBox_Source, &QListWidget::currentRowChanged, this, &TDLG_Select_Source::Timer1Timer);
    // Called once right away so OK starts disabled while the list is still empty, instead of after
    // the first timer tick.
    Timer1Timer();
    Timer1->start();

    // The first list that comes answers this chooser.
    FListConnection = connect(scanner, &TSaneScanner::DevicesListed, this, &TDLG_Select_Source::OnDevicesListed);
    // The request comes after the connect, so an answer emitted during ListDevices itself still
    // reaches OnDevicesListed.
    scanner->ListDevices();
}

QString TDLG_Select_Source::NoSourceMessage()
{
    return QStringLiteral("Es wurde kein SANE kompatibles Quellgerät gefunden!");
}

int TDLG_Select_Source::GetSelectIndex() const
{
    // A current item can exist without being selected, so both are checked. Only a selected
    // current row counts.
    return ListBox_Source->currentItem() && ListBox_Source->currentItem()->isSelected()
               ? ListBox_Source->currentRow()
               : -1;
}

void TDLG_Select_Source::OnDevicesListed(bool libraryLoaded, const QList<TScanDevice>& devices)
{
    // Disconnecting first makes only the first answer count. FListed is set even when the library
    // failed to load.
    disconnect(FListConnection);
    FListed = true;
    // Without the library, the dialog stays open with an empty list and OK disabled.
    if (!libraryLoaded)
        return;
    if (devices.isEmpty()) {
        // No devices: an info box is shown and the dialog ends as rejected.
        ShowInfoBox(NoSourceMessage());
        reject();
        return;
    }
    FDevices = devices;
    for (const TScanDevice& device : devices)
        ListBox_Source->addItem(device.ProductName());
    // An out-of-range index, such as 3 with two devices or -1, leaves no row selected.
    if (FSelectIndex >= 0 && FSelectIndex < ListBox_Source->count())
        ListBox_Source->setCurrentRow(FSelectIndex);
    // Updates OK at once instead of waiting up to 300 ms for the timer.
    Timer1Timer();
}

void TDLG_Select_Source::Timer1Timer()
{
    Button_OK->setEnabled(GetSelectIndex() >= 0);
}

} // namespace zb
