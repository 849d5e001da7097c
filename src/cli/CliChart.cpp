#include "cli/CliChart.h"

#include "cli/CliBefehle.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Folders.h"
#include "core/IniFile.h"
#include "core/MainSettings.h"
#include "core/charts/Jahresauswertung.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"
#include "render/ChartPainter.h"
#include "render/JahresChart.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>
#include <cstring>

using namespace zb;

namespace zbcli {

namespace {

const char* const kChartAufruf =
    "Aufruf:\n"
    "  zahlbord-cli chart jahresauswertung --jahr JJJJ --buch NAME --png DATEI [--breite PX --hoehe PX]\n"
    "  zahlbord-cli chart jahresvergleich --buch NAME --png DATEI [--breite PX --hoehe PX]\n"
    "      [--daten VERZEICHNIS] [--passwort-fd N]";

void fehler(const QString& text)
{
    QTextStream(stderr) << text << Qt::endl;
}

struct TChartOptionen {
    QString art;
    QString jahr;
    QString buch;
    QString png;
    QString daten;   // another data directory than the settings name
    int breite = 800;
    int hoehe = 500;
    int passwortFd = -1;
};

QString parse(const QStringList& args, TChartOptionen& o)
{
    if (args.isEmpty())
        return QStringLiteral("Zum Befehl chart fehlt die Art (jahresauswertung oder jahresvergleich).");
    o.art = args.first();
    if (o.art != QLatin1String("jahresauswertung") && o.art != QLatin1String("jahresvergleich"))
        return QStringLiteral("Unbekannte Auswertung \"%1\" (jahresauswertung oder jahresvergleich).").arg(o.art);
    QStringList seen;
    QString breite, hoehe, fd;
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString name = args.at(i);
        QString value;
        bool hasValue = false;
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        if (name.startsWith(QLatin1String("--")) && eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            hasValue = true;
        }
        if (seen.contains(name))
            return QStringLiteral("Die Option %1 wurde mehrfach angegeben.").arg(name);
        seen << name;
        QString* target = nullptr;
        if (name == QLatin1String("--jahr"))
            target = &o.jahr;
        else if (name == QLatin1String("--buch"))
            target = &o.buch;
        else if (name == QLatin1String("--png"))
            target = &o.png;
        else if (name == QLatin1String("--daten"))
            target = &o.daten;
        else if (name == QLatin1String("--breite"))
            target = &breite;
        else if (name == QLatin1String("--hoehe"))
            target = &hoehe;
        else if (name == QLatin1String("--passwort-fd"))
            target = &fd;
        else
            return QStringLiteral("Unbekannte Option \"%1\".").arg(name);
        if (!hasValue) {
            if (i + 1 >= args.size())
                return QStringLiteral("Zur Option %1 fehlt der Wert.").arg(name);
            value = args.at(++i);
        }
        *target = value;
    }
    if (o.buch.trimmed().isEmpty())
        return QStringLiteral("Die Option --buch fehlt.");
    if (o.png.trimmed().isEmpty())
        return QStringLiteral("Die Option --png fehlt.");
    if (o.art == QLatin1String("jahresauswertung")) {
        static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
        if (o.jahr.isEmpty())
            return QStringLiteral("Die Option --jahr fehlt.");
        if (!year.match(o.jahr).hasMatch())
            return QStringLiteral("Das Jahr \"%1\" ist keine vierstellige Jahreszahl.").arg(o.jahr);
    } else if (!o.jahr.isEmpty()) {
        return QStringLiteral("Die Option --jahr gilt nicht für den Jahresvergleich.");
    }
    auto size = [](const QString& text, int& out, const char* option) -> QString {
        if (text.isEmpty())
            return QString();
        bool ok = false;
        out = text.toInt(&ok);
        if (!ok || out < 100 || out > 10000)
            return QStringLiteral("Die Option %1 erwartet eine Pixelzahl von 100 bis 10000.").arg(QLatin1String(option));
        return QString();
    };
    QString problem = size(breite, o.breite, "--breite");
    if (problem.isEmpty())
        problem = size(hoehe, o.hoehe, "--hoehe");
    if (problem.isEmpty() && !fd.isEmpty()) {
        bool ok = false;
        o.passwortFd = fd.toInt(&ok);
        if (!ok || o.passwortFd < 0)
            problem = QStringLiteral("Die Option --passwort-fd erwartet eine Nummer.");
    }
    return problem;
}

} // namespace

bool IstChartBefehl(int argc, char** argv)
{
    return argc > 1 && std::strcmp(argv[1], "chart") == 0;
}

int RunChartCli(const QStringList& args)
{
    TChartOptionen o;
    const QString problem = parse(args, o);
    if (!problem.isEmpty()) {
        fehler(problem);
        fehler(QString::fromUtf8(kChartAufruf));
        return kAufruf;
    }

    // The look of the chart comes from the program's settings.
    const TIniFile ini(SettingsFolderPath() + QStringLiteral("Konvix.ini"));
    AppState state;
    ReadMainValues(ini, state);
    TJahresChartOptionen optionen;
    optionen.View3D = ini.ReadBool(QStringLiteral("CHART"), QStringLiteral("View3D"), true);
    optionen.ShowMarks = ini.ReadBool(QStringLiteral("CHART"), QStringLiteral("Marks"), true);
    optionen.ShowGewinn = ini.ReadBool(QStringLiteral("CHART"), QStringLiteral("Profit"), true);

    TChartModel model;
    const int code = MitDatenbankLesen(o.daten, o.passwortFd, [&]() -> int {
        const QueryResult r = Store().Query(QStringLiteral("SELECT Buch_ID FROM tab_buecher WHERE Bezeichnung=:Name"),
                                            {{QStringLiteral("Name"), o.buch}});
        if (r.RecordCount() != 1) {
            fehler(r.IsEmpty() ? QStringLiteral("Das Zahlbord \"%1\" wurde nicht gefunden.").arg(o.buch)
                               : QStringLiteral("Es gibt mehrere Zahlborde mit dem Namen \"%1\".").arg(o.buch));
            return kAufruf;
        }
        const QString buchId = r.Field(0, QStringLiteral("Buch_ID"));
        const QString name = GetBuchBezeichnung(buchId);
        TChartReihen reihen;
        if (o.art == QLatin1String("jahresauswertung")) {
            LadeMonatsauswertung(buchId, o.jahr.toInt(), reihen);
            model = MakeJahresChart(name, MonatsChartUntertitel(o.jahr), reihen, optionen, state.waehrung);
        } else {
            LadeJahresvergleich(buchId, zb::Clock::Today().year(), reihen);
            model = MakeJahresChart(name, VergleichsChartUntertitel(), reihen, optionen, state.waehrung);
        }
        return kOk;
    });
    if (code != kOk)
        return code;

    QImage image(o.breite, o.hoehe, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TChartPainter::Paint(painter, QRectF(0, 0, o.breite, o.hoehe), model);
    }
    QImageWriter writer(o.png, "png");
    if (!writer.write(image)) {
        fehler(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden (%2).").arg(o.png, writer.errorString()));
        return kAufruf;
    }
    QTextStream(stdout) << QStringLiteral("Die Auswertung wurde als PNG-Datei gespeichert.") << Qt::endl;
    return kOk;
}

} // namespace zbcli
