#pragma once
// Asks for the name of a new folder (with "Neuer Hauptordner" to put it at
// the top level) or for the new name of a folder.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zb {

class TDLG_Ordner : public QDialog {
    Q_OBJECT
public:
    // With a non-blank ordnerName the dialog renames that folder.
    TDLG_Ordner(QWidget* parent, const QString& ordnerName);

    QString GetOrdnerName() const;
    bool IsHauptOrdner() const;

    QLineEdit* NameEdit() const { return Edit_Name; }
    QCheckBox* HauptOrdnerBox() const { return CheckBox_Hauptordner; }
    QPushButton* SaveButton() const { return Button_Save; }

private:
    void SaveClick();

    QCheckBox* CheckBox_Hauptordner = nullptr;
    QLineEdit* Edit_Name = nullptr;
    QPushButton* Button_Help = nullptr;
    QPushButton* Button_Save = nullptr;
    QPushButton* Button_Cancel = nullptr;
};

} // namespace zb
