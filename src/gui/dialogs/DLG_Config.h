#pragma once
// The settings dialog: edits the currency unit shown after amounts. The
// dialog shows the unit it is given and hands back what the user chose
// (Waehrung() after an accepted exec()); the caller applies it.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace zb {

class TDLG_Config : public QDialog {
    Q_OBJECT
public:
    // Shows the unit given; writes nothing anywhere.
    TDLG_Config(const QString& waehrung, QWidget* parent);

    // The unit chosen (trimmed); meaningful after the dialog was accepted.
    QString Waehrung() const { return FWaehrung; }

    QComboBox* ComboBox_Waehrung = nullptr;
    QLabel* Label_Hinweis = nullptr;
    QPushButton* Button_Save = nullptr;
    QPushButton* Button_Cancel = nullptr;
    QPushButton* Button_Help = nullptr;

    static constexpr int HelpTopic = 1008;
    static constexpr int MaxWaehrungLength = 30;

private:
    void Build(const QString& waehrung);
    void SaveClicked();

    QString FWaehrung;
};

} // namespace zb
