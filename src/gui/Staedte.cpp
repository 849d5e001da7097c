#include "gui/Staedte.h"

#include "core/Staedte.h"

#include <QComboBox>

using namespace zb;

void LoadStaedte(QComboBox* comboBox)
{
    if (!comboBox)
        return;
    comboBox->clear();
    comboBox->addItems(LoadStaedteList());
}
