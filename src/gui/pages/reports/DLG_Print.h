#pragma once
// "Drucken": the choice of the printer before a print. "Drucken" saves the
// chosen printer as the program's printer index and ends with OK.

#include <QDialog>

class QComboBox;
class QPushButton;
class QTimer;

namespace zb {

class TDLG_Print : public QDialog {
    Q_OBJECT
public:
    // Fills the list with the installed printers; without any it shows the
    // no-printer warning and the list stays empty.
    explicit TDLG_Print(QWidget* parent = nullptr);

    QComboBox* ComboBox_Printer = nullptr;
    QPushButton* Button_Setup = nullptr;
    QPushButton* Button_Print = nullptr;
    QPushButton* Button_Cancel = nullptr;

public slots:
    void Timer1Timer();
    void Button_SetupClick();
    void Button_PrintClick();

private:
    QTimer* Timer1 = nullptr;
};

} // namespace zb
