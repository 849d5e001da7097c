/*
 * Implements the chart command. It first checks the year and the optional pixel size, then, under
 * MitDaten's read access, finds the book and checks the target path. It then loads the monthly or
 * yearly series, paints the chart model onto a white image and encodes it as PNG. All option
 * checks run before the data is opened, and the file is written in one piece only after the whole
 * image has been encoded.
 */
#include "cli/CliChart.h"

#include "cli/CliDaten.h"
#include "cli/CliOptionen.h"
#include "core/Clock.h"
#include "core/FileErrors.h"
#include "core/IniFile.h"
#include "core/charts/ChartSettings.h"
#include "core/charts/Jahresauswertung.h"
#include "core/store/StoreOps.h"
#include "render/ChartPainter.h"
#include "render/JahresChart.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

using namespace zb;

namespace zbcli {

namespace {

// "" when text is empty or a pixel count from 100 to 10000 (put into out).
QString pixel(const QString& text, int& out, const char* option)
{
    // An empty text leaves out untouched, so the caller's default stays. For example, "99" or
    // "abc" is refused, while "1200" gives 1200.
    if (text.isEmpty())
        return QString();
    bool ok = false;
    out = text.toInt(&ok);
    if (!ok || out < 100 || out > 10000)
        return QStringLiteral("Die Option %1 erwartet eine Pixelzahl von 100 bis 10000.").arg(QLatin1String(option));
    return QString();
}

} // namespace

int BefehlChart(const TAufruf& aufruf)
{
    // lesen has already limited the kind to the two names, so anything else here is
    // jahresvergleich.
    const bool monate = aufruf.art == QLatin1String("jahresauswertung");
    const QString jahr = aufruf.Wert(QStringLiteral("--jahr"));
    if (monate) {
        if (const QString fehlt = OptionFehlt(jahr, "--jahr"); !fehlt.isEmpty())
            return AufrufFehler(aufruf, fehlt);
        if (const QString falsch = JahrPruefen(jahr); !falsch.isEmpty())
            return AufrufFehler(aufruf, falsch);
    } else if (aufruf.Hat(QStringLiteral("--jahr"))) {
        return AufrufFehler(aufruf, QStringLiteral("Die Option --jahr gilt nicht für den Jahresvergleich."));
    }
    // Defaults. Either side may be given without the other, so --breite 1200 alone gives 1200 by
    // 500.
    int breite = 800;
    int hoehe = 500;
    QString problem = pixel(aufruf.Wert(QStringLiteral("--breite")), breite, "--breite");
    if (problem.isEmpty())
        problem = pixel(aufruf.Wert(QStringLiteral("--hoehe")), hoehe, "--hoehe");
    if (!problem.isEmpty())
        return AufrufFehler(aufruf, problem);
    const QString png = aufruf.Wert(QStringLiteral("--png"));

    return MitDaten(aufruf, TZugriff::Lesen, [&](TCliDaten& daten) -> int {
        const QString buchId = BuchFinden(aufruf);
        if (buchId.isEmpty())
            return kAufruf;
        // Checked before drawing, so a refused target costs no loading or painting.
        if (const QString nein = daten.ZielPruefen(png); !nein.isEmpty())
            return Meldung(nein), kAufruf;
        // The look of the chart comes from the program's settings.
        const TChartEinstellungen einstellungen = ChartEinstellungenLesen(TIniFile(daten.Orte().settingsFile));
        const TJahresChartOptionen optionen {einstellungen.Ansicht.View3D, einstellungen.Ansicht.ShowMarks,
                                             einstellungen.Ansicht.ShowGewinn};
        const QString name = GetBuchBezeichnung(buchId);
        TChartReihen reihen;
        TChartModel model;
        if (monate) {
            LadeMonatsauswertung(buchId, jahr.toInt(), reihen);
            model = MakeJahresChart(name, MonatsChartUntertitel(jahr), reihen, optionen, einstellungen.Waehrung);
        } else {
            // The comparison has no year option and is anchored at today's year from Clock.
            LadeJahresvergleich(buchId, Clock::Today().year(), reihen);
            model = MakeJahresChart(name, VergleichsChartUntertitel(), reihen, optionen, einstellungen.Waehrung);
        }
        QImage image(breite, hoehe, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter lives in its own block so that it ends before the image is encoded.
            QPainter painter(&image);
            TChartPainter::Paint(painter, QRectF(0, 0, breite, hoehe), model);
        }
        // The image is encoded into memory first, so a failing encoder leaves the target file
        // untouched.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(image))
            return Meldung(QStringLiteral("Das Bild konnte nicht erzeugt werden (%1).").arg(writer.errorString())),
                   kFehler;
        if (const int err = WriteWholeFile(png, bytes); err != 0)
            return Meldung(FileErrorMessage(
                       QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(png), err)),
                   kFehler;
        Ausgabe(QStringLiteral("Die Auswertung wurde als PNG-Datei gespeichert."));
        return kOk;
    });
}

} // namespace zbcli
