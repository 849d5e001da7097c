#pragma once
// The statements as rows of one table: what the report page shows as
// caption, the title printed in the header, the name the command line
// takes, the paper's orientation, the footer, and the builder. The report
// page, the printing and `zahlbord-cli report` all take them from here.

#include "core/reports/ReportRequest.h"

#include <QString>
#include <memory>
#include <vector>

namespace zb {

class TReportCanvas;
class TReportSchritte;
struct TReportKontext;

struct TReportArt {
    zb::TReportMode mode;
    QString caption;        // "Einnahme-/Überschuss-Rechnung (EÜR) vereinfacht"
    QString title;          // "Einnahme-/Überschuss-Rechnung vereinfacht"
    QString cliName;        // "vereinfacht"; empty: not a kind of `zahlbord-cli report`
    bool landscape;
    bool footer;            // "Seite n" on every page
    // Draws the statement a step at a time on the canvas.
    std::unique_ptr<TReportSchritte> (*start)(TReportCanvas&, const TReportKontext&);
};

// The three statements in the order of the report page, then the two tax forms.
const std::vector<TReportArt>& ReportArten();
// The row of a mode, or of a command-line name; nullptr when there is none
// (the chart modes).
const TReportArt* FindReportArt(zb::TReportMode mode);
const TReportArt* FindReportArt(const QString& cliName);
// "vereinfacht, ausfuehrlich oder kategorien".
QString ReportCliNamen();

} // namespace zb
