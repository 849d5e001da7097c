/*
 * Builds the settings dialog that edits the currency unit and checks the choice on Save. The
 * constructor calls Build once, which lays out the widgets and puts the given unit into an
 * editable combo box. SaveClicked accepts the dialog only when the trimmed text is non-empty and
 * can be encoded as Windows-1252. Otherwise it collects the messages, shows them and leaves the
 * dialog open. FWaehrung holds the normalized start unit until a successful Save replaces it, so a
 * cancelled dialog hands back the start value.
 */
#include "gui/dialogs/DLG_Config.h"

#include "gui/HelpViewer.h"
#include "gui/Messages.h"
#include "core/store/Cp1252.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zb {

TDLG_Config::TDLG_Config(const QString& waehrung, QWidget* parent)
    : QDialog(parent)
{
    Build(waehrung);
}

void TDLG_Config::Build(const QString& waehrung)
{
    // A blank or whitespace-only unit becomes "€". Any other unit is kept exactly as given,
    // untrimmed, so " sfr " stays " sfr ".
    FWaehrung = waehrung.trimmed().isEmpty() ? QStringLiteral("€") : waehrung;
    setWindowTitle(QStringLiteral("Einstellungen"));

    Label_Hinweis = new QLabel(QStringLiteral("Einige Einstellungen werden erst beim nächsten Programmstart übernommen."), this);
    QFont bold = Label_Hinweis->font();
    bold.setBold(true);
    Label_Hinweis->setFont(bold);
    Label_Hinweis->setWordWrap(true);

    auto* label = new QLabel(QStringLiteral("Währungseinheit:"), this);
    ComboBox_Waehrung = new QComboBox(this);
    ComboBox_Waehrung->setObjectName(QStringLiteral("ComboBox_Waehrung"));
    // The fixed units are offered, but any other unit can be typed in.
    ComboBox_Waehrung->setEditable(true);
    // NoInsert keeps the list at its five entries, so typed text lives only in the edit line and
    // is read back through currentText().
    ComboBox_Waehrung->setInsertPolicy(QComboBox::NoInsert);
    // Typing stops at 30 characters, the same limit that is applied to a stored unit shown below.
    ComboBox_Waehrung->lineEdit()->setMaxLength(MaxWaehrungLength);
    ComboBox_Waehrung->addItems({QStringLiteral("€"), QStringLiteral("dkr"), QStringLiteral("nkr"),
                                 QStringLiteral("sfr"), QStringLiteral("skr")});
    label->setBuddy(ComboBox_Waehrung);

    // A fixed unit is selected (letter case ignored); any other stored unit
    // is shown as it is, so saving keeps it. A blank unit reads as "€".
    int index = -1;
    for (int i = 0; i < ComboBox_Waehrung->count(); ++i) {
        // The case-insensitive match means a stored "SFR" selects the "sfr" entry, and saving then
        // returns the list spelling "sfr".
        if (ComboBox_Waehrung->itemText(i).compare(FWaehrung, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    if (index >= 0) {
        ComboBox_Waehrung->setCurrentIndex(index);
    } else {
        // Clearing the index first ensures no list entry's text replaces the edit text. A
        // 35-character stored unit is shown cut to its first 30 characters.
        ComboBox_Waehrung->setCurrentIndex(-1);
        ComboBox_Waehrung->setEditText(FWaehrung.left(MaxWaehrungLength));
    }

    Button_Save = new QPushButton(QStringLiteral("Speichern "), this);
    Button_Save->setObjectName(QStringLiteral("Button_Save"));
    Button_Save->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    Button_Help = new QPushButton(QStringLiteral("?"), this);
    Button_Help->setObjectName(QStringLiteral("Button_Help"));
    // With autoDefault off, Enter triggers Save even while Help or Cancel has the focus.
    Button_Help->setAutoDefault(false);
    Button_Cancel->setAutoDefault(false);

    connect(Button_Save, &QPushButton::clicked, this, &TDLG_Config::SaveClicked);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpTopic); });

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(ComboBox_Waehrung, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_Save);
    buttons->addWidget(Button_Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label_Hinweis);
    layout->addSpacing(8);
    layout->addLayout(row);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

void TDLG_Config::SaveClicked()
{
    // The text is trimmed here, so a typed " sfr " is saved as "sfr".
    const QString unit = ComboBox_Waehrung->currentText().trimmed();
    QStringList missing;
    if (unit.isEmpty()) {
        missing << QStringLiteral("Währungseinheit muss angegeben werden!");
    } else {
        // The unit is kept in the settings file, which holds Windows-1252 only.
        QByteArray bytes;
        // Only the success of the encoding matters here; the encoded bytes are thrown away.
        if (!EncodeCp1252(unit, bytes))
            missing << QStringLiteral("Währungseinheit enthält Zeichen, die nicht gespeichert werden können!");
    }
    if (!missing.isEmpty()) {
        ShowIncompleteInput(missing, QStringLiteral("\n"));
        ComboBox_Waehrung->setFocus();
        return;
    }
    // The unit is stored only after both checks pass.
    FWaehrung = unit;
    accept();
}

} // namespace zb
