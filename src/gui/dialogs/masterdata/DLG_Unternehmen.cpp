/*
 * Builds the own company's master data dialog on TFirmaDialog, adding edits for the VAT id and the
 * bank account that the base leaves null. ShowRecord, FormRecord and ConfirmBankCodes test those
 * pointers, so creating the edits here makes the base load, save and check the extra fields. The
 * constructor lays the fields out in two columns, sets the tab order and loads the record last.
 */
#include "gui/dialogs/masterdata/DLG_Unternehmen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <iterator>

namespace zb {

TDLG_Unternehmen::TDLG_Unternehmen(QWidget* parent, const QString& buchId)
    : TFirmaDialog(parent, zb::TFirmaTyp::ftUnternehmen, buchId, true)
{
    // A fixed heading; TDLG_Firmen::HeadingFor gives the same text for ftUnternehmen.
    SetHeading(QStringLiteral("Angaben zum Unternehmen"));

    // These edits must exist before LoadRecord below, or the bank fields would be neither shown
    // nor saved. The base constructor runs before this point, which is why loading cannot happen
    // there.
    Edit_UStIdNr = MakeEdit("Edit_UStIdNr", 20);
    Edit_Bank = MakeEdit("Edit_Bank", 50);
    Edit_Kontoinhaber = MakeEdit("Edit_Kontoinhaber", 50);
    Edit_BLZ = MakeEdit("Edit_BLZ", 30);
    Edit_Konto = MakeEdit("Edit_Konto", 30);
    Edit_IBAN = MakeEdit("Edit_IBAN", 30);
    Edit_BIC = MakeEdit("Edit_BIC", 30);

    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("Name:"), Edit_Name);
    left->addRow(QStringLiteral("Bereich:"), Edit_Bereich);
    left->addRow(QStringLiteral("Inhaber:"), Edit_Inhaber);
    left->addRow(QStringLiteral("Straße:"), Edit_Strasse);
    left->addRow(QStringLiteral("Plz:"), Edit_Plz);
    left->addRow(QStringLiteral("Ort:"), ComboBox_Ort);
    left->addRow(QStringLiteral("Bundesland:"), ComboBox_Region);
    left->addRow(QStringLiteral("Telefon:"), Edit_Telefon);
    left->addRow(QStringLiteral("Fax:"), Edit_Fax);
    left->addRow(QStringLiteral("E-Mail:"), MakeLinkRow(Edit_Mail, Button_Mail));
    left->addRow(QStringLiteral("Internet:"), MakeLinkRow(Edit_Internet, Button_Internet));

    auto* right = new QFormLayout;
    right->addRow(QStringLiteral("USt-IdNr.:"), Edit_UStIdNr);
    // Label_Steuernummer keeps the text "Steuernummer:" set in BuildCommon.
    right->addRow(Label_Steuernummer, Edit_Steuernummer);
    right->addRow(QStringLiteral("Kreditinstitut:"), Edit_Bank);
    right->addRow(QStringLiteral("Kontoinhaber:"), Edit_Kontoinhaber);
    right->addRow(QStringLiteral("Blz:"), Edit_BLZ);
    right->addRow(QStringLiteral("Konto-Nr.:"), Edit_Konto);
    right->addRow(QStringLiteral("IBAN:"), Edit_IBAN);
    right->addRow(QStringLiteral("BIC:"), Edit_BIC);
    auto* remarkHead = new QHBoxLayout;
    remarkHead->addWidget(new QLabel(QStringLiteral("Bemerkung:"), this));
    remarkHead->addWidget(Label_Bemerkung_Count, 1);
    right->addRow(remarkHead);
    right->addRow(Memo_Bemerkung);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(16);
    columns->addLayout(right, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(Label_Titel);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 0);
    body->addLayout(columns, 1);
    body->addWidget(MakeButtonRow());
    layout->addLayout(body, 1);

    // Tab order follows the columns: left top to bottom, then right.
    QWidget* order[] = {Edit_Name,     Edit_Bereich,    Edit_Inhaber,      Edit_Strasse, Edit_Plz,
                        ComboBox_Ort,  ComboBox_Region, Edit_Telefon,      Edit_Fax,     Edit_Mail,
                        Edit_Internet, Edit_UStIdNr,    Edit_Steuernummer, Edit_Bank,    Edit_Kontoinhaber,
                        Edit_BLZ,      Edit_Konto,      Edit_IBAN,         Edit_BIC,     Memo_Bemerkung};
    // 20 widgets give 19 setTabOrder calls, ending at the memo.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    LoadRecord();
}

} // namespace zb
