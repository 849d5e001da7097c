#pragma once
// zahlbord-cli report: one income-surplus statement of a book as PDF file.

#include <QStringList>

namespace zbcli {

// Whether the arguments ask for the report command (it needs fonts, so the
// program starts a GUI application without a window for it).
bool IstReportBefehl(int argc, char** argv);

// Runs "report KIND --buch NAME --von TT.MM.JJJJ --bis TT.MM.JJJJ
// [--steuer] [--sortieren] [--firma TEXT]... [--daten DIR]
// [--passwort-fd N] --pdf FILE" (args without the program name).
int RunReportCli(const QStringList& args);

} // namespace zbcli
