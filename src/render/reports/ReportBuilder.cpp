/*
 * Runs a statement's stepwise drawing against a canvas that records into a caller-owned document,
 * and tells how many of its pages are complete. The constructor looks up the row for the request's
 * mode, sets the document's caption, begins the first page and takes the steps from the row's
 * start function. Step then drives those steps until the page count grows or the steps run out.
 * BuildReport only loops Step to the end on a local document. A mode without a row leaves F null,
 * which every method treats as an empty build that is already finished.
 */
#include "render/reports/ReportBuilder.h"

#include "core/reports/ReportDaten.h"
#include "render/reports/ReportArten.h"
#include "render/reports/ReportStatements.h"

namespace zb {

// Members are initialised in declaration order, so art must come before canvas (which reads
// art.landscape and art.footer) and modell before ctx, which refers to this copy of modell and
// request for the whole build.
struct TReportBuild::TImpl {
    TImpl(TReportModell m, const TReportRequest& r, TReportDocument& d)
        : doc(d)
        , request(r)
        , art(*FindReportArt(r.mode))
        , canvas(d, r.paper, art.landscape, art.footer)
        , modell(std::move(m))
        , ctx{modell, request}
    {
    }
    TReportDocument& doc;
    const TReportRequest request;
    const TReportArt& art;
    TReportCanvas canvas;
    const TReportModell modell;
    const TReportKontext ctx;
    std::unique_ptr<TReportSchritte> steps;
    bool finished = false;
};

TReportBuild::TReportBuild(TReportModell modell, const TReportRequest& request, TReportDocument& doc)
{
    const TReportArt* art = FindReportArt(request.mode);
    doc.caption = art ? art->caption : QString();
    if (!art)
        return;
    // TImpl repeats the lookup and dereferences it, which is only reached once the lookup above
    // has found a row.
    F = std::make_unique<TImpl>(std::move(modell), request, doc);
    // The first page is begun before the steps start; with a footer this gives page 1 its "Seite
    // 1".
    F->canvas.NewPage();
    F->steps = art->start(F->canvas, F->ctx);
}

TReportBuild::~TReportBuild() = default;

bool TReportBuild::Step()
{
    if (Finished())
        return false;
    // A page is complete once the next one has begun.
    const size_t pages = F->doc.pages.size();
    // Steps run until one of them begins a page. For example, with 3 pages the loop stops once a
    // 4th exists, leaving pages 1 to 3 complete. If the steps end first, the build is marked
    // finished and the steps are released.
    while (F->doc.pages.size() == pages) {
        if (!F->steps->Step()) {
            F->finished = true;
            F->steps.reset();
            return false;
        }
    }
    return true;
}

bool TReportBuild::Finished() const
{
    return !F || F->finished;
}

int TReportBuild::ReadyPages() const
{
    if (!F)
        return 0;
    const int pages = int(F->doc.pages.size());
    // For example, 3 pages mid-build give 2 ready pages, because the last is still being drawn;
    // once finished, all 3 are ready.
    return F->finished ? pages : pages - 1;
}

TReportDocument BuildReport(const TReportModell& modell, const TReportRequest& request)
{
    TReportDocument doc;
    // The build takes the figures by value, so it works on its own copy of modell.
    TReportBuild build(modell, request, doc);
    while (build.Step()) {
    }
    return doc;
}

} // namespace zb
