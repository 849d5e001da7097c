/*
 * Sets, changes or removes the database password. Both fields are prefilled with the password
 * currently in force and masked through the dialog-owned style. OnOKClicked compares the two
 * trimmed entries. When they match, the entry is stored in FPassword and the dialog is accepted;
 * otherwise an error box appears and the dialog stays open. Two empty fields are accepted as an
 * empty password, unlike in the start-up prompt.
 */
#include "gui/dialogs/DLG_Passwortschutz.h"

#include "gui/dialogs/PasswordParts.h"
#include "gui/Messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zb {

TDLG_Passwortschutz::TDLG_Passwortschutz(const QString& current, QWidget* parent)
    : QDialog(parent), FMaskStyle(new TPasswordMaskStyle)
{
    setObjectName(QStringLiteral("DLG_Passwortschutz"));
    setWindowTitle(QStringLiteral("Passwortschutz"));
    // Parented to the dialog, the mask style lives as long as both fields that share it.
    FMaskStyle->setParent(this);

    auto* band = new TPasswordTitleBand(QStringLiteral("Passwortschutz"), this);

    auto* note = new QLabel(QStringLiteral(
        "Geben Sie ein Passwort an, um die Datenbank mit AES-128 zu verschlüsseln. "
        "Lassen Sie die Eingabefelder leer, wenn die Daten unverschlüsselt gespeichert werden sollen."),
        this);
    note->setObjectName(QStringLiteral("Label_Hinweis"));
    note->setWordWrap(true);

    Edit_Passwort1 = new QLineEdit(this);
    Edit_Passwort1->setObjectName(QStringLiteral("Edit_Passwort1"));
    SetupPasswordEdit(Edit_Passwort1, FMaskStyle);
    auto* label1 = new QLabel(QStringLiteral("Passwort:"), this);
    label1->setBuddy(Edit_Passwort1);

    Edit_Passwort2 = new QLineEdit(this);
    Edit_Passwort2->setObjectName(QStringLiteral("Edit_Passwort2"));
    SetupPasswordEdit(Edit_Passwort2, FMaskStyle);
    auto* label2 = new QLabel(QStringLiteral("Passwort wiederholen:"), this);
    label2->setBuddy(Edit_Passwort2);

    // The password in force for this run, masked.
    Edit_Passwort1->setText(current);
    // The second field gets the same text, so pressing OK without any edits confirms the current
    // password unchanged.
    Edit_Passwort2->setText(current);

    CheckBox_Zeigen = CreateShowPasswordBox(this);
    CreateOkCancelButtons(this, Button_OK, Button_Abbrechen);

    auto* fields = new QGridLayout;
    fields->addWidget(label1, 0, 0);
    fields->addWidget(Edit_Passwort1, 0, 1);
    fields->addWidget(label2, 1, 0);
    fields->addWidget(Edit_Passwort2, 1, 1);
    fields->addWidget(CheckBox_Zeigen, 2, 1);
    fields->setColumnStretch(1, 1);

    LayoutPasswordDialog(this, band, note, fields, Button_OK, Button_Abbrechen);
    setMinimumWidth(420);

    connect(CheckBox_Zeigen, &QCheckBox::toggled, this, &TDLG_Passwortschutz::OnShowPasswordClicked);
    connect(Button_OK, &QPushButton::clicked, this, &TDLG_Passwortschutz::OnOKClicked);

    Edit_Passwort1->setFocus();
    FocusOnFirstActivation(this, Edit_Passwort1);
}

void TDLG_Passwortschutz::OnShowPasswordClicked(bool checked)
{
    // One check box switches both fields together, so they always share the same display mode.
    ShowPasswordPlain(Edit_Passwort1, checked);
    ShowPasswordPlain(Edit_Passwort2, checked);
}

void TDLG_Passwortschutz::OnOKClicked()
{
    // Trimming happens before the comparison, so "abc " and "abc" count as identical and "abc" is
    // stored.
    const QString first = Edit_Passwort1->text().trimmed();
    if (first != Edit_Passwort2->text().trimmed()) {
        // Nothing is stored and the focus stays where it was; the user corrects the entries and
        // presses OK again.
        ShowErrorBoxSilent(QStringLiteral("Die Passworteingaben sind nicht identisch!"));
        return;
    }
    // An empty result is accepted here and means the database will not be protected.
    FPassword = first;
    accept();
}

} // namespace zb
