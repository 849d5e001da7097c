#include "gui/Staedte.h"

#include "core/Staedte.h"

#include <QComboBox>

void LoadStaedte(QComboBox* comboBox)
{
    if (!comboBox)
        return;
    comboBox->clear();
    comboBox->addItems(LoadStaedteList());
}
