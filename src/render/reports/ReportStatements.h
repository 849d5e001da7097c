#pragma once
// The pieces the three statements share, and the statements themselves.

#include "core/reports/ReportRequest.h"
#include "render/reports/ReportCanvas.h"

#include <memory>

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

// A statement drawn a little at a time: each Step() draws on and returns
// false once the statement is complete.
class TReportSchritte {
public:
    virtual ~TReportSchritte() = default;
    virtual bool Step() = 0;
};

void BuildReportSimple(TReportCanvas& canvas, const TReportKontext& ctx);
void BuildReportKategorie(TReportCanvas& canvas, const TReportKontext& ctx);
// The detailed statement one booking at a time (it is the one that runs to
// hundreds of pages). canvas and ctx must outlive the steps.
std::unique_ptr<TReportSchritte> StartReportDetail(TReportCanvas& canvas, const TReportKontext& ctx);
