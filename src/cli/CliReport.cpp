/*
 * Implements the report command. The report kind, the option combination and the period are
 * checked before anything is opened, and a wrong call ends with kAufruf. Inside MitDaten the book
 * and the target are resolved, and the request is completed from the settings and the book. The
 * report model is then built from the store and the document written as a PDF.
 */
#include "cli/CliReport.h"

#include "cli/CliDaten.h"
#include "core/FileErrors.h"
#include "core/FormatSettings.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"
#include "render/reports/ReportArten.h"
#include "render/reports/ReportBuilder.h"

using namespace zb;

namespace zbcli {

int BefehlReport(const TAufruf& aufruf)
{
    TReportRequest request;
    // An unknown kind is refused with the list of names from ReportCliNamen.
    const TReportArt* art = FindReportArt(aufruf.art);
    if (!art)
        return AufrufFehler(aufruf, QStringLiteral("Unbekannte Berichtsart \"%1\" (%2).").arg(aufruf.art, ReportCliNamen()));
    request.mode = art->mode;
    // Sorting applies only to the detailed report (rmDetail).
    if (aufruf.Hat(QStringLiteral("--sortieren")) && request.mode != rmDetail)
        return AufrufFehler(aufruf, QStringLiteral("Die Option --sortieren gilt nur für den Bericht \"ausfuehrlich\"."));
    // The period is checked as the report page checks it, before anything
    // is opened.
    if (!StrToDate(aufruf.Wert(QStringLiteral("--von")), request.von))
        return Meldung(QStringLiteral("Das Anfangsdatum ist ungültig!")), kAufruf;
    if (!StrToDate(aufruf.Wert(QStringLiteral("--bis")), request.bis))
        return Meldung(QStringLiteral("Das Enddatum ist ungültig!")), kAufruf;
    // The end must come after the start, so a period with the same day for von and bis is refused.
    if (request.bis <= request.von)
        return Meldung(QStringLiteral("Das Anfangsdatum muss vor dem Enddatum liegen!")), kAufruf;
    request.steuer = aufruf.Hat(QStringLiteral("--steuer"));
    request.sortieren = aufruf.Hat(QStringLiteral("--sortieren"));
    // All given --firma values are kept, in order.
    request.firma = aufruf.Werte(QStringLiteral("--firma"));
    const QString pdf = aufruf.Wert(QStringLiteral("--pdf"));

    return MitDaten(aufruf, TZugriff::Lesen, [&](TCliDaten& daten) -> int {
        const QString buchId = BuchFinden(aufruf);
        if (buchId.isEmpty())
            return kAufruf;
        if (const QString nein = daten.ZielPruefen(pdf); !nein.isEmpty())
            return Meldung(nein), kAufruf;
        // The currency comes from the settings file.
        request.waehrung = daten.Einstellungen().waehrung;
        // Without --firma the header carries the book's own company, as
        // the report page suggests it.
        if (!aufruf.Hat(QStringLiteral("--firma")))
            FillUnternehmenLines(buchId, request.firma);
        const TReportDocument doc = BuildReport(BaueReportModell(Store(), buchId, request), request);
        // A failure throws; MitDaten prints its text and detail.
        WriteReportPdf(doc, pdf);
        // The page count is that of the document just written.
        Ausgabe(QStringLiteral("Der Bericht wurde als PDF-Datei gespeichert. (%1 Seiten)").arg(doc.pages.size()));
        return kOk;
    });
}

} // namespace zbcli
