#pragma once
// zahlbord-cli chart: one of the two yearly charts of a book as a PNG file.

#include "cli/CliBefehle.h"

namespace zbcli {

// "chart jahresauswertung --jahr JJJJ | jahresvergleich, --buch NAME
// --png FILE [--breite PX --hoehe PX]". Needs a QGuiApplication (fonts).
int BefehlChart(const TAufruf& aufruf);

} // namespace zbcli
