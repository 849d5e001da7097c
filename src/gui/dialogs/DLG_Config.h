#pragma once
// The settings dialog: edits the currency unit shown after amounts.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class TDLG_Config : public QDialog {
    Q_OBJECT
public:
    explicit TDLG_Config(QWidget* parent = nullptr);

    QComboBox* ComboBox_Waehrung = nullptr;
    QLabel* Label_Hinweis = nullptr;
    QPushButton* Button_Save = nullptr;
    QPushButton* Button_Cancel = nullptr;
    QPushButton* Button_Help = nullptr;

    static constexpr int HelpTopic = 1008;
    static constexpr int MaxWaehrungLength = 30;

private:
    void SaveClicked();
};
