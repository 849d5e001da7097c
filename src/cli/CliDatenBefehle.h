#pragma once
// The commands on the bookings and the database file: export, import,
// sichern and info.

#include "cli/CliBefehle.h"

namespace zbcli {

int BefehlExport(const TAufruf& aufruf);
int BefehlImport(const TAufruf& aufruf);
int BefehlSichern(const TAufruf& aufruf);
int BefehlInfo(const TAufruf& aufruf);

} // namespace zbcli
