/*
 * Replaces a combo box's entries with the town list; null is ignored.
 */
#include "gui/Staedte.h"

#include "core/Staedte.h"

#include <QComboBox>

namespace zb {

void LoadStaedte(QComboBox* comboBox)
{
    if (!comboBox)
        return;
    comboBox->clear();
    comboBox->addItems(LoadStaedteList());
}

} // namespace zb
