#pragma once
// zahlbord-cli report: one income-surplus statement of a book as PDF file.

#include "cli/CliBefehle.h"

namespace zbcli {

// "report KIND --buch NAME --von TT.MM.JJJJ --bis TT.MM.JJJJ [--steuer]
// [--sortieren] [--firma TEXT]... --pdf FILE". Needs a QGuiApplication.
int BefehlReport(const TAufruf& aufruf);

} // namespace zbcli
