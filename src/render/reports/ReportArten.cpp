/*
 * Registers the statement kinds in one static table. Each entry binds a mode to its names, a
 * command line name, two flags and a factory that creates the object drawing the report. Lookups
 * go by mode or by command line name, and ReportCliNamen lists the names for messages. Ganz adapts
 * a build function that draws a whole report into that factory form.
 */
#include "render/reports/ReportArten.h"

#include "render/reports/ReportStatements.h"

namespace zb {

namespace {

// The short statements are drawn whole in one step.
template <void (*Build)(TReportCanvas&, const TReportKontext&)>
std::unique_ptr<TReportSchritte> Ganz(TReportCanvas& canvas, const TReportKontext& ctx)
{
    class TGanz : public TReportSchritte {
    public:
        TGanz(TReportCanvas& c, const TReportKontext& k) : FCanvas(c), FCtx(k) {}
        // The first call builds the complete report and returns false.
        bool Step() override
        {
            Build(FCanvas, FCtx);
            return false;
        }

    private:
        // Only references are kept, so canvas and context must outlive the returned object.
        TReportCanvas& FCanvas;
        const TReportKontext& FCtx;
    };
    return std::make_unique<TGanz>(canvas, ctx);
}

} // namespace

const std::vector<TReportArt>& ReportArten()
{
    // The table is built once on first use, and pointers returned by the lookups stay valid for
    // the rest of the program.
    static const std::vector<TReportArt> arten = {
        {rmSimple, QStringLiteral("Einnahme-/Überschuss-Rechnung (EÜR) vereinfacht"),
         QStringLiteral("Einnahme-/Überschuss-Rechnung vereinfacht"), QStringLiteral("vereinfacht"), false, false,
         &Ganz<&BuildReportSimple>},
        {rmDetail, QStringLiteral("Einnahme-/Überschuss-Rechnung (EÜR) ausführlich"),
         QStringLiteral("Einnahme-/Überschuss-Rechnung ausführlich"), QStringLiteral("ausfuehrlich"), true, true,
         &StartReportDetail},
        {rmKategorie, QStringLiteral("Einnahme-/Überschuss-Rechnung (EÜR) nach Kategorien"),
         QStringLiteral("Einnahme-/Überschuss-Rechnung nach Kategorien"), QStringLiteral("kategorien"), false, true,
         &Ganz<&BuildReportKategorie>},
        // The tax forms print their own title (form and period); they
        // have commands of their own (ustva, euer), not kinds of `report`.
        {rmUStVA, QStringLiteral("Umsatzsteuer-Voranmeldung"), QStringLiteral("Umsatzsteuer-Voranmeldung"), QString(),
         false, true, &Ganz<&BuildReportSteuer>},
        {rmAnlageEuer, QStringLiteral("Anlage EÜR"), QStringLiteral("Anlage EÜR"), QString(), false, true,
         &Ganz<&BuildReportSteuer>},
    };
    return arten;
}

const TReportArt* FindReportArt(TReportMode mode)
{
    for (const TReportArt& a : ReportArten())
        if (a.mode == mode)
            return &a;
    return nullptr;
}

const TReportArt* FindReportArt(const QString& cliName)
{
    // Empty names return early so they never match the tax form entries, whose command line name
    // is empty.
    if (cliName.isEmpty())
        return nullptr;
    for (const TReportArt& a : ReportArten())
        if (a.cliName == cliName)
            return &a;
    return nullptr;
}

QString ReportCliNamen()
{
    QStringList namen;
    for (const TReportArt& a : ReportArten())
        if (!a.cliName.isEmpty())
            namen << a.cliName;
    // With the current table this yields "vereinfacht, ausfuehrlich oder kategorien".
    const QString last = namen.takeLast();
    return namen.join(QStringLiteral(", ")) + QStringLiteral(" oder ") + last;
}

} // namespace zb
