#pragma once
// Chooser of the scanner to use: lists the devices the scanner library
// finds; "OK" is enabled while a row is selected.

#include "render/scan/ScanTypes.h"

#include <QDialog>
#include <QList>

class QListWidget;
class QPushButton;
class QTimer;

namespace zb {

class TSaneScanner;

class TDLG_Select_Source : public QDialog {
    Q_OBJECT
public:
    // Lists the devices through scanner (which stays the caller's) and
    // selects row selectIndex when the list has come.
    TDLG_Select_Source(QWidget* owner, TSaneScanner* scanner, int selectIndex);

    // The selected row, -1 when none.
    int GetSelectIndex() const;
    // The devices listed, in the order of the rows.
    const QList<TScanDevice>& Devices() const { return FDevices; }
    // True once the device search has answered.
    bool Listed() const { return FListed; }

    static QString NoSourceMessage();

private:
    void OnDevicesListed(bool libraryLoaded, const QList<TScanDevice>& devices);
    void Timer1Timer();

    QListWidget* ListBox_Source = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;
    QTimer* Timer1 = nullptr;
    QList<TScanDevice> FDevices;
    int FSelectIndex = -1;
    bool FListed = false;
    QMetaObject::Connection FListConnection;
};

} // namespace zb
