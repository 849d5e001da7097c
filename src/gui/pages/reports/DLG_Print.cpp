/*
 * Printer choice dialog: the list is filled from PrinterNames and starts at the stored printer
 * index. A 300 ms timer keeps "Einstellungen" enabled only while a printer is chosen; that button
 * makes the chosen printer current and opens Qt's page setup for it. "Drucken" writes the list
 * index back into the application state and accepts, while "Abbrechen" and Escape reject without
 * touching it.
 */
#include "gui/pages/reports/DLG_Print.h"

#include "core/AppState.h"
#include "core/PrinterMessage.h"
#include "gui/pages/reports/PrinterChoice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zb {

TDLG_Print::TDLG_Print(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DLG_Print"));
    setWindowTitle(QStringLiteral("Drucken"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Drucker wählen:"), this));
    ComboBox_Printer = new QComboBox(this);
    ComboBox_Printer->setObjectName(QStringLiteral("ComboBox_Printer"));
    ComboBox_Printer->setMaxVisibleItems(12);
    ComboBox_Printer->setMinimumWidth(300);
    layout->addWidget(ComboBox_Printer);

    auto* buttons = new QHBoxLayout;
    Button_Setup = new QPushButton(QStringLiteral("Einstellungen"), this);
    Button_Setup->setObjectName(QStringLiteral("Button_Setup"));
    Button_Print = new QPushButton(QStringLiteral("Drucken"), this);
    Button_Print->setObjectName(QStringLiteral("Button_Print"));
    Button_Print->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    buttons->addWidget(Button_Setup);
    buttons->addStretch(1);
    buttons->addWidget(Button_Print);
    buttons->addWidget(Button_Cancel);
    layout->addLayout(buttons);
    connect(Button_Setup, &QPushButton::clicked, this, &TDLG_Print::Button_SetupClick);
    connect(Button_Print, &QPushButton::clicked, this, &TDLG_Print::Button_PrintClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);   // Escape rejects as well

    const QStringList printers = PrinterNames();
    if (printers.isEmpty()) {
        CheckPrinterMessage();
    } else {
        ComboBox_Printer->addItems(printers);
        const int index = App().printerIndex;
        // A stored index outside the current list, for example one left from a longer printer list
        // or a negative one, falls back to the first printer.
        ComboBox_Printer->setCurrentIndex(index >= 0 && index < printers.size() ? index : 0);
    }

    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TDLG_Print::Timer1Timer);
    // Run once now so the button's state is right before the first tick.
    Timer1Timer();
    Timer1->start();
}

void TDLG_Print::Timer1Timer()
{
    Button_Setup->setEnabled(ComboBox_Printer->currentIndex() >= 0);
}

void TDLG_Print::Button_SetupClick()
{
    if (ComboBox_Printer->currentIndex() < 0)
        return;
    // The list index selects the printer first, so the page setup edits the printer chosen in the
    // list and not one made current earlier.
    SelectCurrentPrinter(ComboBox_Printer->currentIndex());
    QPageSetupDialog dialog(&CurrentPrinter(), this);
    dialog.exec();
}

void TDLG_Print::Button_PrintClick()
{
    // With an empty list this stores -1 and still accepts.
    App().printerIndex = ComboBox_Printer->currentIndex();
    accept();
}

} // namespace zb
