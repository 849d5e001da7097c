#pragma once
// Builds one of the three income-surplus statements of a book as recorded
// pages, ready for the preview, the printer or a PDF file.

#include "core/reports/ReportRequest.h"
#include "render/reports/ReportPage.h"

namespace zb { class SqliteDb; }

// The statement of request.mode (rmSimple, rmDetail or rmKategorie) for the
// book over the period; the document's caption is the report page caption.
// Needs a QGuiApplication (fonts are measured). Database errors propagate
// as EDatabaseError. A chart mode gives an empty document.
TReportDocument BuildReport(zb::SqliteDb& db, const QString& buchId, const zb::TReportRequest& request);
