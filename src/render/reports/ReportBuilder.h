#pragma once
// Builds one of the three income-surplus statements of a book as recorded
// pages, ready for the preview, the printer or a PDF file.

#include "core/reports/ReportRequest.h"
#include "render/reports/ReportPage.h"

#include <memory>

namespace zb { class SqliteDb; }

// The statement of request.mode (rmSimple, rmDetail or rmKategorie) for the
// book over the period; the document's caption is the report page caption.
// Needs a QGuiApplication (fonts are measured). Database errors propagate
// as EDatabaseError. A chart mode gives an empty document.
TReportDocument BuildReport(zb::SqliteDb& db, const QString& buchId, const zb::TReportRequest& request);

// The same statement built a page at a time, so that a preview can show the
// first pages while the rest is still being drawn. The pages go into doc,
// which the caller owns and which must outlive the build; when finished it
// holds exactly what BuildReport gives. Pages before the one being drawn
// do not change any more. Database errors propagate from the constructor
// and from Step().
class TReportBuild {
public:
    TReportBuild(zb::SqliteDb& db, const QString& buchId, const zb::TReportRequest& request, TReportDocument& doc);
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
