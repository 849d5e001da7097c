#pragma once
// The pieces the three statements share, and the statements themselves.

#include "core/reports/ReportDaten.h"
#include "core/reports/ReportRequest.h"
#include "render/reports/ReportCanvas.h"

#include <memory>

namespace zb {

// What a statement is drawn from: the figures the core built and the
// request. The drawing never looks at the store.
struct TReportKontext {
    const zb::TReportModell& modell;
    const zb::TReportRequest& request;
};

// The widest amount the statements make room for: "-99.999.999,99 €".
inline constexpr qint64 kReportBreitesterBetrag = -9999999999;

// The line naming the bookings left out for unreadable values, below the
// statement's last line (nothing when there were none).
void DrawUnlesbarHinweis(TReportCanvas& canvas, int y, const TReportKontext& ctx);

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
// The VAT return or the Anlage EÜR from the model's tax lines.
void BuildReportSteuer(TReportCanvas& canvas, const TReportKontext& ctx);
// The detailed statement one booking at a time (it is the one that runs to
// hundreds of pages). canvas and ctx must outlive the steps.
std::unique_ptr<TReportSchritte> StartReportDetail(TReportCanvas& canvas, const TReportKontext& ctx);

} // namespace zb
