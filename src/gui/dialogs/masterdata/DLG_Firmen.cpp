/*
 * Builds the master data dialog for an outside party of a book on the shared TFirmaDialog base,
 * choosing the heading and the number label by kind. The base constructor creates all common
 * widgets and their connections. This constructor only places them in two form columns above the
 * base's button row, sets the tab order and then loads the record through LoadRecord.
 */
#include "gui/dialogs/masterdata/DLG_Firmen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <iterator>

namespace zb {

QString TDLG_Firmen::HeadingFor(zb::TFirmaTyp typ)
{
    switch (typ) {
    case zb::TFirmaTyp::ftArbeitsamt: return QStringLiteral("Angaben zum Arbeitsamt");
    case zb::TFirmaTyp::ftFinanzamt: return QStringLiteral("Angaben zum Finanzamt");
    case zb::TFirmaTyp::ftSteuerberater: return QStringLiteral("Angaben zum Steuerberater");
    case zb::TFirmaTyp::ftUnternehmen: return QStringLiteral("Angaben zum Unternehmen");
    }
    // Reached only for a value outside the four listed kinds; the text then stays empty.
    return QString();
}

QString TDLG_Firmen::NumberLabelFor(zb::TFirmaTyp typ)
{
    switch (typ) {
    case zb::TFirmaTyp::ftArbeitsamt: return QStringLiteral("Nummer BG:");
    case zb::TFirmaTyp::ftFinanzamt: return QStringLiteral("Steuernummer:");
    case zb::TFirmaTyp::ftSteuerberater: return QStringLiteral("Kundennummer:");
    case zb::TFirmaTyp::ftUnternehmen: return QStringLiteral("Steuernummer:");
    }
    return QString();
}

TDLG_Firmen::TDLG_Firmen(QWidget* parent, zb::TFirmaTyp typ, const QString& buchId)
    : TFirmaDialog(parent, typ, buchId, false)
{
    SetHeading(HeadingFor(typ));
    // Replaces the label text set in BuildCommon; for example, an employment office gets "Nummer
    // BG:" and a tax adviser "Kundennummer:".
    Label_Steuernummer->setText(NumberLabelFor(typ));

    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("Institution/Agentur:"), Edit_Name);
    left->addRow(QStringLiteral("Bereich:"), Edit_Bereich);
    left->addRow(QStringLiteral("Ansprechpartner:"), Edit_Inhaber);
    left->addRow(QStringLiteral("Straße:"), Edit_Strasse);
    left->addRow(QStringLiteral("Plz:"), Edit_Plz);
    left->addRow(QStringLiteral("Ort:"), ComboBox_Ort);
    left->addRow(QStringLiteral("Bundesland:"), ComboBox_Region);

    auto* right = new QFormLayout;
    right->addRow(QStringLiteral("Telefon:"), Edit_Telefon);
    right->addRow(QStringLiteral("Fax:"), Edit_Fax);
    right->addRow(QStringLiteral("E-Mail:"), MakeLinkRow(Edit_Mail, Button_Mail));
    right->addRow(QStringLiteral("Internet:"), MakeLinkRow(Edit_Internet, Button_Internet));
    right->addRow(Label_Steuernummer, Edit_Steuernummer);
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

    QWidget* order[] = {Edit_Name,     Edit_Bereich,      Edit_Inhaber,  Edit_Strasse, Edit_Plz,
                        ComboBox_Ort,  ComboBox_Region,   Edit_Telefon,  Edit_Fax,     Edit_Mail,
                        Edit_Internet, Edit_Steuernummer, Memo_Bemerkung};
    // Chains neighbours pairwise: 13 widgets give 12 setTabOrder calls, from Edit_Name to
    // Memo_Bemerkung. Tab also leaves the memo, since BuildCommon sets it to change focus.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Called last, after every widget exists and is placed, so the loaded record fills all fields.
    LoadRecord();
}

} // namespace zb
