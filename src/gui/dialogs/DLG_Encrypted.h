#pragma once
// Password prompt shown at start-up when the database file is encrypted.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zb {

class TPasswordMaskStyle;

class TDLG_Encrypted : public QDialog {
    Q_OBJECT
public:
    explicit TDLG_Encrypted(QWidget* parent = nullptr);

    // The entered password without leading and trailing blanks.
    QString GetPassword() const;

private slots:
    void OnShowPasswordClicked(bool checked);
    void OnOKClicked();

private:
    TPasswordMaskStyle* FMaskStyle;
    QLineEdit* Edit_Passwort;
    QCheckBox* CheckBox_Zeigen;
    QPushButton* Button_OK;
    QPushButton* Button_Abbrechen;
};

// Shows the prompt modally; the password, or empty text when cancelled.
QString AskPassword(QWidget* parent);

} // namespace zb
