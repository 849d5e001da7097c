#pragma once

#include <QString>

namespace zb {

// Text of the warning shown when no printer is installed.
QString NoPrinterMessageText();
// Shows that warning as an information box.
void CheckPrinterMessage();

} // namespace zb
