#pragma once
// zahlbord-cli rechnung: an electronic invoice (XML or a PDF that carries
// one) as German text, and with --pdf as the readable PDF.

#include "cli/CliBefehle.h"

#include <QStringList>

namespace zb {
struct TERechnung;
struct TERechnungWarnung;
} // namespace zb

namespace zbcli {

// "rechnung --datei FILE [--pdf OUT]". Needs a QGuiApplication for --pdf.
int BefehlRechnung(const TAufruf& aufruf);

// The invoice's fields as the lines the command prints.
QStringList RechnungText(const zb::TERechnung& r, const QList<zb::TERechnungWarnung>& warnungen);

} // namespace zbcli
