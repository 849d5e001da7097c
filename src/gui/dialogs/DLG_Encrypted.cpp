/*
 * Asks for the password of an encrypted database at start-up. The window flags turn off the
 * default title-bar hints, and the empty window title leaves the caption to the band. The layout
 * pieces come from the shared password helpers. OK goes through OnOKClicked, which refuses an
 * empty password. AskPassword runs the dialog modally and reads the trimmed entry.
 */
#include "gui/dialogs/DLG_Encrypted.h"

#include "gui/dialogs/PasswordParts.h"
#include "gui/Messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zb {

TDLG_Encrypted::TDLG_Encrypted(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FMaskStyle(new TPasswordMaskStyle)
{
    setObjectName(QStringLiteral("DLG_Encrypted"));
    setWindowTitle(QString());
    // Parenting the style to the dialog makes the dialog own it and delete it together with the
    // fields that use it.
    FMaskStyle->setParent(this);

    auto* band = new TPasswordTitleBand(QStringLiteral("Die Datenbank ist geschützt"), this);

    auto* note = new QLabel(QStringLiteral(
        "Bitte geben Sie das Passwort an, um die Datenbank zu entschlüsseln. "
        "Der Zugriff auf die Daten ist nur mit einem gültigen Passwort möglich."), this);
    note->setObjectName(QStringLiteral("Label_Hinweis"));
    note->setWordWrap(true);

    Edit_Passwort = new QLineEdit(this);
    Edit_Passwort->setObjectName(QStringLiteral("Edit_Passwort"));
    SetupPasswordEdit(Edit_Passwort, FMaskStyle);
    auto* label = new QLabel(QStringLiteral("Passwort:"), this);
    label->setBuddy(Edit_Passwort);

    CheckBox_Zeigen = CreateShowPasswordBox(this);
    // The helper fills both button pointers through references and already connects Abbrechen to
    // reject.
    CreateOkCancelButtons(this, Button_OK, Button_Abbrechen);

    auto* fields = new QGridLayout;
    fields->addWidget(label, 0, 0);
    fields->addWidget(Edit_Passwort, 0, 1);
    fields->addWidget(CheckBox_Zeigen, 1, 1);
    fields->setColumnStretch(1, 1);

    LayoutPasswordDialog(this, band, note, fields, Button_OK, Button_Abbrechen);
    setMinimumWidth(400);

    connect(CheckBox_Zeigen, &QCheckBox::toggled, this, &TDLG_Encrypted::OnShowPasswordClicked);
    connect(Button_OK, &QPushButton::clicked, this, &TDLG_Encrypted::OnOKClicked);

    Edit_Passwort->setFocus();
    // A focus request made before the window is shown may not last, so focus is given to the field
    // again once the window first becomes active.
    FocusOnFirstActivation(this, Edit_Passwort);
}

QString TDLG_Encrypted::GetPassword() const
{
    // Trimming makes a blanks-only entry count as empty.
    return Edit_Passwort->text().trimmed();
}

void TDLG_Encrypted::OnShowPasswordClicked(bool checked)
{
    ShowPasswordPlain(Edit_Passwort, checked);
}

void TDLG_Encrypted::OnOKClicked()
{
    // Because an empty entry keeps the dialog open, AskPassword returns empty text only when the
    // dialog was rejected.
    if (GetPassword().isEmpty()) {
        ShowInfoBoxSilent(QStringLiteral("Bitte geben Sie ein Passwort an!"));
        Edit_Passwort->setFocus();
        return;
    }
    accept();
}

QString AskPassword(QWidget* parent)
{
    TDLG_Encrypted dlg(parent);
    if (dlg.exec() == QDialog::Accepted)
        return dlg.GetPassword();
    return QString();
}

} // namespace zb
