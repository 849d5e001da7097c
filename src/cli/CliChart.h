#pragma once
// zahlbord-cli chart: one of the two yearly charts of a book as a PNG file.

#include <QStringList>

namespace zbcli {

// Usage lines of the command, for the common usage text.
extern const char* const kChartAufrufText;

// args: everything after "chart". Needs a QGuiApplication (fonts).
int RunChart(const QStringList& args);

} // namespace zbcli
