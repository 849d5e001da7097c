/*
 * Builds a small dialog that offers the scanner's resolutions and colour modes from a
 * TScanOptions, with one button to accept it and one to reject it. Each combo item stores the
 * device's raw value as its data: the dpi number, or the device's mode name. Resolution() and
 * Mode() read that data back after exec. The shown text differs only by the "dpi" suffix or by the
 * German caption from ModeCaption. When the device offers no list, the combo holds one disabled
 * item whose data is 0 or an empty string, so the caller gets the device's own setting.
 */
#include "gui/dialogs/scan/DLG_Scan_Optionen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zb {

TDLG_Scan_Optionen::TDLG_Scan_Optionen(QWidget* owner, const TScanOptions& options)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("DLG_Scan_Optionen"));
    setWindowTitle(QStringLiteral("Scaneinstellungen"));

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    ComboBox_Aufloesung = new QComboBox(this);
    ComboBox_Aufloesung->setObjectName(QStringLiteral("ComboBox_Aufloesung"));
    // The item data is the dpi number itself, so the item "600 dpi" makes Resolution() return 600.
    for (int dpi : options.Resolutions)
        ComboBox_Aufloesung->addItem(QStringLiteral("%1 dpi").arg(dpi), dpi);
    if (options.Resolutions.isEmpty()) {
        // The single item shows the device's current resolution when it is positive, but its data
        // is 0 so that Resolution() reports "device's own" rather than forcing that value.
        ComboBox_Aufloesung->addItem(options.Resolution > 0 ? QStringLiteral("%1 dpi").arg(options.Resolution)
                                                            : QStringLiteral("Standard"),
                                     0);
        ComboBox_Aufloesung->setEnabled(false);
    } else {
        // The list is not empty here, and PreferredResolution only returns 300, the current value
        // when listed, or the first entry, so findData always finds an item. For example, {150,
        // 300, 600} preselects 300.
        ComboBox_Aufloesung->setCurrentIndex(ComboBox_Aufloesung->findData(PreferredResolution(options)));
    }
    form->addRow(QStringLiteral("Auflösung:"), ComboBox_Aufloesung);

    ComboBox_Farbmodus = new QComboBox(this);
    ComboBox_Farbmodus->setObjectName(QStringLiteral("ComboBox_Farbmodus"));
    for (const QString& mode : options.Modes)
        ComboBox_Farbmodus->addItem(ModeCaption(mode), mode);
    if (options.Modes.isEmpty()) {
        // Same fallback as for the resolution: the caption shows the current mode or "Standard",
        // and the data is an empty string.
        ComboBox_Farbmodus->addItem(options.Mode.isEmpty() ? QStringLiteral("Standard") : ModeCaption(options.Mode),
                                    QString());
        ComboBox_Farbmodus->setEnabled(false);
    } else {
        const int current = ComboBox_Farbmodus->findData(options.Mode);
        // A current mode missing from the list selects the first mode instead of leaving the combo
        // without a selection.
        ComboBox_Farbmodus->setCurrentIndex(current < 0 ? 0 : current);
    }
    form->addRow(QStringLiteral("Farbmodus:"), ComboBox_Farbmodus);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button_Scan = new QPushButton(QStringLiteral("Scannen"), this);
    Button_Scan->setObjectName(QStringLiteral("Button_Scan"));
    Button_Scan->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    buttons->addWidget(Button_Scan);
    buttons->addWidget(Button_Cancel);
    layout->addLayout(buttons);
    connect(Button_Scan, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TDLG_Scan_Optionen::Resolution() const
{
    return ComboBox_Aufloesung->currentData().toInt();
}

QString TDLG_Scan_Optionen::Mode() const
{
    return ComboBox_Farbmodus->currentData().toString();
}

// Matching ignores case through toLower, but an unknown name comes back unchanged in its original
// case. For example, "Color" gives "Farbe", while "Infrared" stays "Infrared".
QString TDLG_Scan_Optionen::ModeCaption(const QString& mode)
{
    const QString m = mode.toLower();
    if (m == QLatin1String("color"))
        return QStringLiteral("Farbe");
    if (m == QLatin1String("gray") || m == QLatin1String("grey"))
        return QStringLiteral("Graustufen");
    if (m == QLatin1String("lineart") || m == QLatin1String("binary"))
        return QStringLiteral("Schwarzweiß");
    if (m == QLatin1String("halftone"))
        return QStringLiteral("Raster");
    return mode;
}

// 300 wins even over the device's current value. For example, {75, 300, 1200} with current 1200
// gives 300, while {75, 1200} gives 1200. An empty list gives 0.
int TDLG_Scan_Optionen::PreferredResolution(const TScanOptions& options)
{
    if (options.Resolutions.contains(300))
        return 300;
    if (options.Resolutions.contains(options.Resolution))
        return options.Resolution;
    return options.Resolutions.isEmpty() ? 0 : options.Resolutions.first();
}

} // namespace zb
