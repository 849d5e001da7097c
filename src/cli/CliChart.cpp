#include "cli/CliChart.h"

#include "cli/CliBefehle.h"
#include "cli/CliOptionen.h"
#include "core/Clock.h"
#include "core/Folders.h"
#include "core/IniFile.h"
#include "core/charts/ChartSettings.h"
#include "core/charts/Jahresauswertung.h"
#include "core/store/StoreOps.h"
#include "render/ChartPainter.h"
#include "render/JahresChart.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>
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
    QString breite, hoehe, fd;
    TOptionsArten arten;
    arten.mitWert = {QStringLiteral("--jahr"),   QStringLiteral("--buch"),  QStringLiteral("--png"),
                     QStringLiteral("--daten"),  QStringLiteral("--breite"), QStringLiteral("--hoehe"),
                     QStringLiteral("--passwort-fd")};
    const QString gelesen = OptionenLesen(args, 1, arten, [&](const QString& name, const QString& value) {
        QString* target = name == QLatin1String("--jahr")     ? &o.jahr
                          : name == QLatin1String("--buch")   ? &o.buch
                          : name == QLatin1String("--png")    ? &o.png
                          : name == QLatin1String("--daten")  ? &o.daten
                          : name == QLatin1String("--breite") ? &breite
                          : name == QLatin1String("--hoehe")  ? &hoehe
                                                              : &fd;
        *target = value;
        return QString();
    });
    if (!gelesen.isEmpty())
        return gelesen;
    if (const QString fehlt = OptionFehlt(o.buch, "--buch"); !fehlt.isEmpty())
        return fehlt;
    if (const QString fehlt = OptionFehlt(o.png, "--png"); !fehlt.isEmpty())
        return fehlt;
    if (o.art == QLatin1String("jahresauswertung")) {
        if (o.jahr.isEmpty())
            return QStringLiteral("Die Option --jahr fehlt.");
        if (const QString falsch = JahrPruefen(o.jahr); !falsch.isEmpty())
            return falsch;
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
    if (problem.isEmpty() && !fd.isEmpty())
        problem = PasswortFdLesen(fd, o.passwortFd);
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
    const zb::TChartEinstellungen einstellungen =
        zb::ChartEinstellungenLesen(TIniFile(SettingsFolderPath() + QStringLiteral("Konvix.ini")));
    const TJahresChartOptionen optionen {einstellungen.Ansicht.View3D, einstellungen.Ansicht.ShowMarks,
                                         einstellungen.Ansicht.ShowGewinn};

    TChartModel model;
    const int code = MitDatenbankLesen(o.daten, o.passwortFd, [&]() -> int {
        QString grund;
        const QString buchId = BuchSuchen(o.buch, grund);
        if (buchId.isEmpty()) {
            fehler(grund);
            return kAufruf;
        }
        const QString name = GetBuchBezeichnung(buchId);
        TChartReihen reihen;
        if (o.art == QLatin1String("jahresauswertung")) {
            LadeMonatsauswertung(buchId, o.jahr.toInt(), reihen);
            model = MakeJahresChart(name, MonatsChartUntertitel(o.jahr), reihen, optionen, einstellungen.Waehrung);
        } else {
            LadeJahresvergleich(buchId, zb::Clock::Today().year(), reihen);
            model = MakeJahresChart(name, VergleichsChartUntertitel(), reihen, optionen, einstellungen.Waehrung);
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
