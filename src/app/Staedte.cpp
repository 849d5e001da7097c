/*
 * Replaces a combo box's items with the list of towns, and does nothing for a null box.
 */
#include "app/Staedte.h"

#include "app/core/Staedte.h"

#include <QComboBox>

void LoadStaedte(QComboBox* comboBox)
{
    if (!comboBox)
        return;
    comboBox->clear();
    comboBox->addItems(LoadStaedteList());
}
