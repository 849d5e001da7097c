#include "render/reports/ReportBuilder.h"

#include "core/reports/ReportDaten.h"
#include "render/reports/ReportStatements.h"

using namespace zb;

namespace {

// The short statements are drawn whole in one step.
class TGanzSchritt : public TReportSchritte {
public:
    using TBuild = void (*)(TReportCanvas&, const TReportKontext&);
    TGanzSchritt(TBuild build, TReportCanvas& canvas, const TReportKontext& ctx)
        : FBuild(build)
        , FCanvas(canvas)
        , FCtx(ctx)
    {
    }
    bool Step() override
    {
        FBuild(FCanvas, FCtx);
        return false;
    }

private:
    TBuild FBuild;
    TReportCanvas& FCanvas;
    const TReportKontext& FCtx;
};

bool IsStatement(TReportMode mode)
{
    return mode == rmSimple || mode == rmDetail || mode == rmKategorie;
}

} // namespace

struct TReportBuild::TImpl {
    TImpl(SqliteDb& db, const QString& buchId, const TReportRequest& r, TReportDocument& d)
        : doc(d)
        , request(r)
        , canvas(d, r.paper, ReportIsLandscape(r.mode), ReportHasFooter(r.mode))
        , ctx{db, buchId, LadeBuchName(db, buchId), request}
    {
    }
    TReportDocument& doc;
    const TReportRequest request;
    TReportCanvas canvas;
    const TReportKontext ctx;
    std::unique_ptr<TReportSchritte> steps;
    bool finished = false;
};

TReportBuild::TReportBuild(SqliteDb& db, const QString& buchId, const TReportRequest& request, TReportDocument& doc)
{
    doc.caption = ReportCaption(request.mode);
    if (!IsStatement(request.mode))
        return;
    F = std::make_unique<TImpl>(db, buchId, request, doc);
    F->canvas.NewPage();
    switch (request.mode) {
    case rmSimple:
        F->steps = std::make_unique<TGanzSchritt>(&BuildReportSimple, F->canvas, F->ctx);
        break;
    case rmDetail:
        F->steps = StartReportDetail(F->canvas, F->ctx);
        break;
    default:
        F->steps = std::make_unique<TGanzSchritt>(&BuildReportKategorie, F->canvas, F->ctx);
        break;
    }
}

TReportBuild::~TReportBuild() = default;

bool TReportBuild::Step()
{
    if (Finished())
        return false;
    // A page is complete once the next one has begun.
    const size_t pages = F->doc.pages.size();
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
    return F->finished ? pages : pages - 1;
}

TReportDocument BuildReport(SqliteDb& db, const QString& buchId, const TReportRequest& request)
{
    TReportDocument doc;
    TReportBuild build(db, buchId, request, doc);
    while (build.Step()) {
    }
    return doc;
}
