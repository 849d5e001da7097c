#pragma once

#include <QString>

namespace zb {

// Text of the warning shown when no printer is installed (the GUI shows it:
// CheckPrinterMessage in gui/pages/reports/PrinterChoice.h).
QString NoPrinterMessageText();

} // namespace zb
