/*
 * Runs TDLG_Scan modally and returns its ScanFileSaveChange flag; the exec result itself is
 * ignored.
 */
#include "gui/dialogs/scan/ScanDialog.h"
#include "gui/dialogs/scan/DLG_Scan.h"

namespace zb {

bool ShowScanDialog(QWidget* parent, const QString& targetFolder)
{
    TDLG_Scan dialog(parent, targetFolder);
    dialog.exec();
    return dialog.ScanFileSaveChange;
}

} // namespace zb
