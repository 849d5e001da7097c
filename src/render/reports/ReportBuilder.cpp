#include "render/reports/ReportBuilder.h"

#include "core/reports/ReportDaten.h"
#include "render/reports/ReportStatements.h"

using namespace zb;

TReportDocument BuildReport(SqliteDb& db, const QString& buchId, const TReportRequest& request)
{
    TReportDocument doc;
    doc.caption = ReportCaption(request.mode);
    if (request.mode != rmSimple && request.mode != rmDetail && request.mode != rmKategorie)
        return doc;
    TReportCanvas canvas(doc, request.paper, ReportIsLandscape(request.mode), ReportHasFooter(request.mode));
    canvas.NewPage();
    const TReportKontext ctx{db, buchId, LadeBuchName(db, buchId), request};
    switch (request.mode) {
    case rmSimple:
        BuildReportSimple(canvas, ctx);
        break;
    case rmDetail:
        BuildReportDetail(canvas, ctx);
        break;
    default:
        BuildReportKategorie(canvas, ctx);
        break;
    }
    return doc;
}
