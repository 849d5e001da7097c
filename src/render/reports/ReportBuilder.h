#pragma once
// Builds one of the three income-surplus statements of a book as recorded
// pages, ready for the preview, the printer or a PDF file.

#include "core/reports/ReportDaten.h"
#include "core/reports/ReportRequest.h"
#include "render/reports/ReportPage.h"

#include <memory>

namespace zb {

// The statement of request.mode (rmSimple, rmDetail or rmKategorie) laid
// out from its figures (zb::BaueReportModell(db, buchId, request) builds
// them from the store); the document's caption is the report page caption.
// Needs a QGuiApplication (fonts are measured). A chart mode gives an
// empty document.
TReportDocument BuildReport(const zb::TReportModell& modell, const zb::TReportRequest& request);

// The same statement built a page at a time, so that a preview can show the
// first pages while the rest is still being drawn. The pages go into doc,
// which the caller owns and which must outlive the build; when finished it
// holds exactly what BuildReport gives. Pages before the one being drawn
// do not change any more.
class TReportBuild {
public:
    TReportBuild(zb::TReportModell modell, const zb::TReportRequest& request, TReportDocument& doc);
    ~TReportBuild();
    TReportBuild(const TReportBuild&) = delete;
    TReportBuild& operator=(const TReportBuild&) = delete;

    // Draws on until one more page is complete or the statement is
    // finished. Returns whether there is more to draw.
    bool Step();
    bool Finished() const;
    // Pages that are complete: every page once finished, before that all
    // but the one being drawn.
    int ReadyPages() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

} // namespace zb
