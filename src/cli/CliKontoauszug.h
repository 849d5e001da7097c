#pragma once
// zahlbord-cli kontoauszug: the preview of a bank statement file for a book
// and, with --buchen, the booking of its chosen entries.

#include "cli/CliBefehle.h"

namespace zbcli {

int BefehlKontoauszug(const TAufruf& aufruf);

} // namespace zbcli
