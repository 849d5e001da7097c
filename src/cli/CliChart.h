#pragma once
// zahlbord-cli chart: one of the two yearly charts of a book as a PNG file.

#include <QStringList>

namespace zbcli {

// Whether the arguments ask for the chart command (it needs fonts, so the
// program starts a GUI application without a window for it).
bool IstChartBefehl(int argc, char** argv);

// args: everything after "chart". Needs a QGuiApplication (fonts).
int RunChartCli(const QStringList& args);

} // namespace zbcli
