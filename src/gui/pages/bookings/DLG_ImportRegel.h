#pragma once
// The small dialog that makes a proposal rule of the book from a line of
// the statement preview: which field to look at, the text it must contain,
// and the category, rate and (optional) booking text to propose. "OK"
// stores the rule; when the store refuses it the reason is shown and the
// input stays.

#include "core/bank/ImportRegeln.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zb {

class TDLG_ImportRegel : public QDialog {
    Q_OBJECT
public:
    // vorlage fills the fields; kategorien fills the category drop-down.
    TDLG_ImportRegel(QWidget* parent, const QString& buchId, const zb::TImportRegel& vorlage,
                     const QStringList& kategorien);

    // The rule as the fields hold it (the rate 0 when it cannot be read).
    zb::TImportRegel Regel() const;
    // Key of the stored rule after "OK"; empty before.
    QString RegelId() const { return FRegelId; }

    QComboBox* FeldBox() const { return ComboBox_Feld; }
    QLineEdit* EnthaeltEdit() const { return Edit_Enthaelt; }
    QComboBox* KategorieBox() const { return ComboBox_Kategorie; }
    QComboBox* SteuerBox() const { return ComboBox_Steuer; }
    QLineEdit* BuchungstextEdit() const { return Edit_Buchungstext; }
    QPushButton* OkButton() const { return Button_OK; }

private:
    void ButtonOkClick();

    QString FBuchID;
    QString FRegelId;
    QComboBox* ComboBox_Feld = nullptr;
    QLineEdit* Edit_Enthaelt = nullptr;
    QComboBox* ComboBox_Kategorie = nullptr;
    QComboBox* ComboBox_Steuer = nullptr;
    QLineEdit* Edit_Buchungstext = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;
};

} // namespace zb
