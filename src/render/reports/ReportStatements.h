#pragma once
// The pieces the three statements share, and the statements themselves.

#include "core/reports/ReportRequest.h"
#include "render/reports/ReportCanvas.h"

namespace zb { class SqliteDb; }

struct TReportKontext {
    zb::SqliteDb& db;
    QString buchId;
    QString buchName;
    const zb::TReportRequest& request;
};

// The header: title, today's date, company lines, book and period. Returns
// the y at which the body starts.
int DrawReportHeader(TReportCanvas& canvas, const TReportKontext& ctx, const QString& title);

// "dd. MMMM yyyy" with German month names.
QString ReportLangesDatum(const QDate& date);

void BuildReportSimple(TReportCanvas& canvas, const TReportKontext& ctx);
void BuildReportDetail(TReportCanvas& canvas, const TReportKontext& ctx);
void BuildReportKategorie(TReportCanvas& canvas, const TReportKontext& ctx);
