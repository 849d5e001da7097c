#pragma once
// zahlbord-cli ustva, euer and datev: the VAT return's Kennzahlen (with the
// upload file), the Anlage EÜR (with CSV) and the DATEV batch of a book.

#include "cli/CliBefehle.h"

namespace zbcli {

int BefehlUstva(const TAufruf& aufruf);
int BefehlEuer(const TAufruf& aufruf);
int BefehlDatev(const TAufruf& aufruf);

} // namespace zbcli
