#pragma once
// Sets, changes or removes the database password for this run. Nothing on
// disk changes here: the password takes effect at the next encryption.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TPasswordMaskStyle;

class TDLG_Passwortschutz : public QDialog {
    Q_OBJECT
public:
    explicit TDLG_Passwortschutz(QWidget* parent = nullptr);

private slots:
    void OnShowPasswordClicked(bool checked);
    void OnOKClicked();

private:
    TPasswordMaskStyle* FMaskStyle;
    QLineEdit* Edit_Passwort1;
    QLineEdit* Edit_Passwort2;
    QCheckBox* CheckBox_Zeigen;
    QPushButton* Button_OK;
    QPushButton* Button_Abbrechen;
};
