#pragma once
// Sets, changes or removes the database password. The dialog only asks:
// after OK, Password() is the confirmed password (empty: no protection) and
// the caller applies it; it takes effect at the next encryption.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zb {

class TPasswordMaskStyle;

class TDLG_Passwortschutz : public QDialog {
    Q_OBJECT
public:
    // Both fields start with `current`, the password in force.
    explicit TDLG_Passwortschutz(const QString& current, QWidget* parent = nullptr);

    // The confirmed password, trimmed; valid after the dialog was accepted.
    QString Password() const { return FPassword; }

private slots:
    void OnShowPasswordClicked(bool checked);
    void OnOKClicked();

private:
    TPasswordMaskStyle* FMaskStyle;
    QString FPassword;
    QLineEdit* Edit_Passwort1;
    QLineEdit* Edit_Passwort2;
    QCheckBox* CheckBox_Zeigen;
    QPushButton* Button_OK;
    QPushButton* Button_Abbrechen;
};

} // namespace zb
