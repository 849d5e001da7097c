#pragma once
// The readable view of an electronic invoice: the invoice laid out as pages
// of paper (hundredths of a millimetre), the way the statements are laid
// out, so the same pages go to the preview, an image or a PDF file. The
// warnings of the arithmetic check stand in a red box right below the
// title.

#include "core/einvoice/ERechnung.h"
#include "render/reports/ReportPage.h"

#include <QList>
#include <QSize>
#include <QString>

namespace zb {

// Lays the invoice out on pages of the given portrait paper (A4 unless
// told otherwise), each with "Seite n" at its foot.
TReportDocument ERechnungSeiten(const TERechnung& r, const QList<TERechnungWarnung>& warnungen,
                                const QSize& papier = QSize(21000, 29700));

// Writes the view as a PDF file. Throws EStoreError (FileError) with the
// German message naming the file and the reason; an older file of that
// name is then left as it was.
void ERechnungPdfSchreiben(const TERechnung& r, const QList<TERechnungWarnung>& warnungen,
                           const QString& dateiName);

} // namespace zb
