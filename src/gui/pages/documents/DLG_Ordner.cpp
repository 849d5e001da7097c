/*
 * Collects a folder name for creating or renaming a folder; it touches no files itself. The
 * constructor picks the mode from whether ordnerName is blank. SaveClick accepts only a non-blank
 * name that IsValidEntryName allows. After exec the caller reads GetOrdnerName and IsHauptOrdner
 * and does the work, including any check that the name is already taken.
 */
#include "gui/pages/documents/DLG_Ordner.h"

#include "gui/Messages.h"
#include "core/documents/DateiHelfer.h"
#include "gui/HelpViewer.h"
#include "gui/pages/documents/NameKeyFilter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zb {

namespace {
const int kHelpTopic = 1013;
}

TDLG_Ordner::TDLG_Ordner(QWidget* parent, const QString& ordnerName) : QDialog(parent)
{
    setObjectName(QStringLiteral("DLG_Ordner"));
    // A name made only of spaces counts as blank, so the dialog then creates a folder.
    const bool rename = !ordnerName.trimmed().isEmpty();
    setWindowTitle(rename ? QStringLiteral("Ordner umbenennen...") : QStringLiteral("Neuen Ordner erstellen..."));

    CheckBox_Hauptordner = new QCheckBox(QStringLiteral("Neuer Hauptordner"), this);
    // A rename keeps the folder where it is, so the top-level choice is offered only when
    // creating.
    CheckBox_Hauptordner->setEnabled(!rename);
    Edit_Name = new QLineEdit(this);
    Edit_Name->setObjectName(QStringLiteral("Edit_Name"));
    Edit_Name->setMaxLength(255);
    Edit_Name->installEventFilter(new TNameKeyFilter(Edit_Name));
    if (rename)
        Edit_Name->setText(ordnerName);
    Edit_Name->setMinimumWidth(280);

    Button_Help = new QPushButton(QStringLiteral("?"), this);
    Button_Help->setToolTip(QStringLiteral("Hilfe"));
    Button_Help->setAutoDefault(false);
    Button_Save = new QPushButton(QStringLiteral("Speichern "), this);
    Button_Save->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(CheckBox_Hauptordner, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), this), 1, 0);
    grid->addWidget(Edit_Name, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_Save);
    buttons->addWidget(Button_Cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(Button_Help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(Button_Save, &QPushButton::clicked, this, &TDLG_Ordner::SaveClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Edit_Name->setFocus();
}

QString TDLG_Ordner::GetOrdnerName() const
{
    // Leading and trailing spaces are dropped, both for the checks in SaveClick and for the
    // caller, so "  Belege " becomes "Belege".
    return Edit_Name->text().trimmed();
}

bool TDLG_Ordner::IsHauptOrdner() const
{
    return CheckBox_Hauptordner->isChecked();
}

void TDLG_Ordner::SaveClick()
{
    const QString name = GetOrdnerName();
    // An entry of only spaces trims to empty and is refused here; the dialog stays open.
    if (name.isEmpty()) {
        ShowIncompleteInput({QStringLiteral("Es wurde kein Ordnername angegeben!")});
        return;
    }
    // A pasted name may hold path parts; none may lead out of the folder.
    if (!zb::IsValidEntryName(name)) {
        ShowIncompleteInput({QStringLiteral("Der Ordnername enthält unzulässige Zeichen!")});
        return;
    }
    accept();
}

} // namespace zb
