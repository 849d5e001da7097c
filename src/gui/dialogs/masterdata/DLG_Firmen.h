#pragma once
// TDLG_Firmen: the master data of one outside party of a book (employment
// office, tax office or tax adviser).

#include "gui/dialogs/masterdata/FirmaDialog.h"

namespace zb {

class TDLG_Firmen : public TFirmaDialog {
    Q_OBJECT
public:
    // Builds the dialog for the kind and the book and loads the record.
    // ftUnternehmen belongs to TDLG_Unternehmen and is not offered here.
    TDLG_Firmen(QWidget* parent, zb::TFirmaTyp typ, const QString& buchId);

    // Heading and number label per kind.
    static QString HeadingFor(zb::TFirmaTyp typ);
    static QString NumberLabelFor(zb::TFirmaTyp typ);
};

} // namespace zb
