#pragma once
// The small step before a scan: resolution and colour mode of the device.

#include "render/scan/ScanTypes.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace zb {

class TDLG_Scan_Optionen : public QDialog {
    Q_OBJECT
public:
    TDLG_Scan_Optionen(QWidget* owner, const TScanOptions& options);

    // The chosen resolution in dpi (0: the device's own) and the device's
    // name of the chosen mode (empty: the device's own).
    int Resolution() const;
    QString Mode() const;

    // The German name shown for a device's mode name.
    static QString ModeCaption(const QString& mode);
    // Preselected: 300 dpi when offered, else the device's current value.
    static int PreferredResolution(const TScanOptions& options);

private:
    QComboBox* ComboBox_Aufloesung = nullptr;
    QComboBox* ComboBox_Farbmodus = nullptr;
    QPushButton* Button_Scan = nullptr;
    QPushButton* Button_Cancel = nullptr;
};

} // namespace zb
