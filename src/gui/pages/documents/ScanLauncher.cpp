#include "gui/pages/documents/ScanLauncher.h"

// Placeholder until the scanning dialog is part of the program: nothing is
// scanned and nothing is saved.
bool ShowScanDialog(QWidget* parent, const QString& folder)
{
    Q_UNUSED(parent);
    Q_UNUSED(folder);
    return false;
}
