#include "cli/CliReport.h"

#include "cli/CliBefehle.h"
#include "cli/CliOptionen.h"
#include "core/FormatSettings.h"
#include "core/IniFile.h"
#include "core/AppState.h"
#include "core/Folders.h"
#include "core/MainSettings.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"
#include "render/reports/ReportArten.h"
#include "render/reports/ReportBuilder.h"

#include <QTextStream>
#include <cstring>

using namespace zb;

namespace zbcli {

namespace {

const char* const kReportAufruf =
    "Aufruf:\n"
    "  zahlbord-cli report {vereinfacht|ausfuehrlich|kategorien} --buch NAME\n"
    "      --von TT.MM.JJJJ --bis TT.MM.JJJJ [--steuer] [--sortieren] [--firma TEXT]...\n"
    "      [--daten VERZEICHNIS] [--passwort-fd N] --pdf DATEI";

void meldung(const QString& text)
{
    QTextStream(stderr) << text << Qt::endl;
}

int aufrufFehler(const QString& why)
{
    meldung(why);
    meldung(QString::fromUtf8(kReportAufruf));
    return kAufruf;
}

struct TReportOptionen {
    TReportMode mode = rmSimple;
    QString buch;
    QString von;
    QString bis;
    QString pdf;
    QString daten;
    QStringList firma;
    bool firmaGegeben = false;
    bool steuer = false;
    bool sortieren = false;
    int passwortFd = -1;
};

// "" on success, else the German reason.
QString parse(const QStringList& args, TReportOptionen& o)
{
    if (args.size() < 2)
        return QStringLiteral("Es wurde keine Berichtsart angegeben (%1).").arg(ReportCliNamen());
    const QString art = args.at(1);
    if (const TReportArt* found = FindReportArt(art))
        o.mode = found->mode;
    else
        return QStringLiteral("Unbekannte Berichtsart \"%1\" (%2).").arg(art, ReportCliNamen());
    TOptionsArten arten;
    arten.schalter = {QStringLiteral("--steuer"), QStringLiteral("--sortieren")};
    arten.mitWert = {QStringLiteral("--buch"),  QStringLiteral("--von"),   QStringLiteral("--bis"),
                     QStringLiteral("--pdf"),   QStringLiteral("--daten"), QStringLiteral("--firma"),
                     QStringLiteral("--passwort-fd")};
    arten.mehrfach = {QStringLiteral("--firma")};
    arten.passwortAbweisen = true;
    const QString problem = OptionenLesen(args, 2, arten, [&](const QString& name, const QString& value) {
        if (name == QLatin1String("--steuer"))
            o.steuer = true;
        else if (name == QLatin1String("--sortieren"))
            o.sortieren = true;
        else if (name == QLatin1String("--buch"))
            o.buch = value;
        else if (name == QLatin1String("--von"))
            o.von = value;
        else if (name == QLatin1String("--bis"))
            o.bis = value;
        else if (name == QLatin1String("--pdf"))
            o.pdf = value;
        else if (name == QLatin1String("--daten"))
            o.daten = value;
        else if (name == QLatin1String("--firma")) {
            o.firma << value;
            o.firmaGegeben = true;
        } else
            return PasswortFdLesen(value, o.passwortFd);
        return QString();
    });
    if (!problem.isEmpty())
        return problem;
    for (const auto& [value, option] : {std::pair{o.buch, "--buch"}, std::pair{o.von, "--von"},
                                        std::pair{o.bis, "--bis"}, std::pair{o.pdf, "--pdf"}})
        if (const QString fehlt = OptionFehlt(value, option); !fehlt.isEmpty())
            return fehlt;
    if (o.sortieren && o.mode != rmDetail)
        return QStringLiteral("Die Option --sortieren gilt nur für den Bericht \"ausfuehrlich\".");
    return QString();
}

} // namespace

bool IstReportBefehl(int argc, char** argv)
{
    return argc > 1 && std::strcmp(argv[1], "report") == 0;
}

int RunReportCli(const QStringList& args)
{
    TReportOptionen o;
    const QString problem = parse(args, o);
    if (!problem.isEmpty())
        return aufrufFehler(problem);

    // The period is checked as the report page checks it, before anything
    // is opened.
    TReportRequest request;
    request.mode = o.mode;
    if (!StrToDate(o.von, request.von))
        return meldung(QStringLiteral("Das Anfangsdatum ist ungültig!")), kAufruf;
    if (!StrToDate(o.bis, request.bis))
        return meldung(QStringLiteral("Das Enddatum ist ungültig!")), kAufruf;
    if (request.bis <= request.von)
        return meldung(QStringLiteral("Das Anfangsdatum muss vor dem Enddatum liegen!")), kAufruf;
    request.steuer = o.steuer;
    request.sortieren = o.sortieren;
    request.firma = o.firma;
    AppState settings;
    ReadMainValues(TIniFile(SettingsFolderPath() + QStringLiteral("Konvix.ini")), settings);
    request.waehrung = settings.waehrung;

    return MitDatenbankLesen(o.daten, o.passwortFd, [&]() -> int {
        QString fehler;
        const QString buchId = BuchSuchen(o.buch, fehler);
        if (buchId.isEmpty()) {
            meldung(fehler);
            return kAufruf;
        }
        // Without --firma the header carries the book's own company, as
        // the report page suggests it.
        if (!o.firmaGegeben)
            FillUnternehmenLines(buchId, request.firma);
        const TReportDocument doc = BuildReport(BaueReportModell(Store(), buchId, request), request);
        QString error;
        if (!WriteReportPdf(doc, o.pdf, &error)) {
            meldung(error);
            return kAufruf;
        }
        QTextStream(stdout) << QStringLiteral("Der Bericht wurde als PDF-Datei gespeichert. (%1 Seiten)")
                                   .arg(doc.pages.size())
                            << Qt::endl;
        return kOk;
    });
}

} // namespace zbcli
