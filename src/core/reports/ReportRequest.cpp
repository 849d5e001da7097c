/*
 * Maps each statement mode to its caption, title and page traits; only the three statements have a
 * caption and a title, and the chart and tax modes get empty text, no footer and portrait paper.
 */
#include "core/reports/ReportRequest.h"

namespace zb {

QString ReportCaption(TReportMode mode)
{
    switch (mode) {
    case rmSimple:
        return QStringLiteral("Einnahme-/Überschuss-Rechnung (EÜR) vereinfacht");
    case rmDetail:
        return QStringLiteral("Einnahme-/Überschuss-Rechnung (EÜR) ausführlich");
    case rmKategorie:
        return QStringLiteral("Einnahme-/Überschuss-Rechnung (EÜR) nach Kategorien");
    default:
        return QString();
    }
}

QString ReportTitle(TReportMode mode)
{
    switch (mode) {
    case rmSimple:
        return QStringLiteral("Einnahme-/Überschuss-Rechnung vereinfacht");
    case rmDetail:
        return QStringLiteral("Einnahme-/Überschuss-Rechnung ausführlich");
    case rmKategorie:
        return QStringLiteral("Einnahme-/Überschuss-Rechnung nach Kategorien");
    default:
        return QString();
    }
}

bool ReportHasFooter(TReportMode mode)
{
    return mode == rmDetail || mode == rmKategorie;
}

// Only the detailed statement turns the portrait paper of TReportRequest to landscape.
bool ReportIsLandscape(TReportMode mode)
{
    return mode == rmDetail;
}

} // namespace zb
