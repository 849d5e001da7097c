#include "gui/dialogs/masterdata/Stammdaten.h"

#include "gui/Messages.h"
#include "core/store/StoreError.h"
#include "gui/dialogs/masterdata/DLG_Firmen.h"
#include "gui/dialogs/masterdata/DLG_Unternehmen.h"

namespace zb {

int ShowStammdaten(QWidget* parent, zb::TFirmaTyp typ, const QString& buchId)
{
    if (buchId.trimmed().isEmpty()) {
        ShowInfoBox(QStringLiteral("Bitte öffnen Sie zuerst ein Zahlbord!"));
        return QDialog::Rejected;
    }
    // Reading the record can fail (the store refuses): the dialog is then
    // not shown, and the user reads why.
    try {
        if (typ == zb::TFirmaTyp::ftUnternehmen) {
            TDLG_Unternehmen dlg(parent, buchId);
            return dlg.exec();
        }
        TDLG_Firmen dlg(parent, typ, buchId);
        return dlg.exec();
    } catch (const zb::EStoreError& e) {
        ShowStoreFailure(QStringLiteral("Die Stammdaten konnten nicht gelesen werden."), e);
        return QDialog::Rejected;
    }
}

} // namespace zb
