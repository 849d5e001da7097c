#pragma once
// TDLG_Unternehmen: the own company's master data of a book, with its tax
// identifiers and bank account.

#include "gui/dialogs/masterdata/FirmaDialog.h"

namespace zb {

class TDLG_Unternehmen : public TFirmaDialog {
    Q_OBJECT
public:
    // Builds the dialog for the book and loads its company record.
    TDLG_Unternehmen(QWidget* parent, const QString& buchId);
};

} // namespace zb
