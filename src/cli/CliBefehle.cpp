/*
 * Defines the table of zahlbord-cli commands and runs a call through it. RunCli answers the help
 * options and looks up the command by its first argument. lesen then checks the kind and the
 * options against that command's row, and the row's handler runs with the filled TAufruf. The
 * table is built once and kept for the whole run, so pointers that finden returns into it stay
 * valid. The usage text for errors and for help is built from the same rows, and IstZeichenBefehl
 * uses them on the raw argv to tell whether a drawing command was asked for.
 */
#include "cli/CliBefehle.h"

#include "cli/CliChart.h"
#include "cli/CliDatenBefehle.h"
#include "cli/CliKontoauszug.h"
#include "cli/CliOptionen.h"
#include "cli/CliRechnung.h"
#include "cli/CliReport.h"
#include "cli/CliSteuer.h"
#include "render/reports/ReportArten.h"

#include <QTextStream>

#include <cstring>

using namespace zb;

namespace zbcli {

namespace {

// Every command that may read a password lists this in mitWert. lesen handles it apart from the
// other options, and the usage line shows it only for those commands.
const QString kPasswortFd = QStringLiteral("--passwort-fd");

// Builds the rows in usage order. A row accepts only the options in its schalter or mitWert lists.
// pflicht names the options that lesen then requires, checked in the listed order, and mehrfach
// names those that may repeat.
QList<TCliBefehl> tabelle()
{
    QList<TCliBefehl> t;
    {
        TCliBefehl b;
        b.name = QStringLiteral("export");
        b.mitWert = {QStringLiteral("--buch"), QStringLiteral("--jahr"), QStringLiteral("--csv"), kPasswortFd};
        b.pflicht = {QStringLiteral("--buch"), QStringLiteral("--jahr"), QStringLiteral("--csv")};
        b.aufruf = QStringLiteral("zahlbord-cli export --buch NAME --jahr JJJJ --csv DATEI");
        b.handler = &BefehlExport;
        t << b;
    }
    {
        TCliBefehl b;
        b.name = QStringLiteral("import");
        b.mitWert = {QStringLiteral("--buch"), QStringLiteral("--csv"), kPasswortFd};
        b.pflicht = {QStringLiteral("--buch"), QStringLiteral("--csv")};
        b.aufruf = QStringLiteral("zahlbord-cli import --buch NAME --csv DATEI");
        b.handler = &BefehlImport;
        t << b;
    }
    {
        TCliBefehl b;
        b.name = QStringLiteral("sichern");
        // Here --dokumente is a switch. sichern takes no password descriptor, so its usage line
        // leaves out --passwort-fd.
        b.schalter = {QStringLiteral("--dokumente")};
        b.mitWert = {QStringLiteral("--ziel")};
        b.pflicht = {QStringLiteral("--ziel")};
        b.aufruf = QStringLiteral("zahlbord-cli sichern --ziel VERZEICHNIS [--dokumente]");
        b.handler = &BefehlSichern;
        t << b;
    }
    {
        TCliBefehl b;
        b.name = QStringLiteral("info");
        b.mitWert = {kPasswortFd};
        b.aufruf = QStringLiteral("zahlbord-cli info");
        b.handler = &BefehlInfo;
        t << b;
    }
    {
        TCliBefehl b;
        b.name = QStringLiteral("report");
        // The kinds are the rows of the table of statements.
        for (const TReportArt& art : ReportArten())
            if (!art.cliName.isEmpty())
                b.arten << art.cliName;
        // The missing-kind message gets its list of names filled in now. The unknown-kind message
        // keeps %1 for the kind as typed, which lesen supplies through arg.
        b.artFehlt = QStringLiteral("Es wurde keine Berichtsart angegeben (%1).").arg(ReportCliNamen());
        b.artUnbekannt = QStringLiteral("Unbekannte Berichtsart \"%1\" (") + ReportCliNamen() + QStringLiteral(").");
        b.schalter = {QStringLiteral("--steuer"), QStringLiteral("--sortieren")};
        b.mitWert = {QStringLiteral("--buch"), QStringLiteral("--von"),   QStringLiteral("--bis"),
                     QStringLiteral("--pdf"),  QStringLiteral("--firma"), kPasswortFd};
        // Only --firma may be given more than once; each occurrence is kept in TAufruf.werte.
        b.mehrfach = {QStringLiteral("--firma")};
        b.pflicht = {QStringLiteral("--buch"), QStringLiteral("--von"), QStringLiteral("--bis"),
                     QStringLiteral("--pdf")};
        b.aufruf = QStringLiteral(
            "zahlbord-cli report {vereinfacht|ausfuehrlich|kategorien} --buch NAME --von TT.MM.JJJJ --bis TT.MM.JJJJ\n"
            "    [--steuer] [--sortieren] [--firma TEXT]... --pdf DATEI");
        // Set for commands that always draw, so IstZeichenBefehl reports them without looking at
        // their options.
        b.zeichnet = true;
        b.handler = &BefehlReport;
        t << b;
    }
    {
        TCliBefehl b;
        b.name = QStringLiteral("chart");
        b.arten = {QStringLiteral("jahresauswertung"), QStringLiteral("jahresvergleich")};
        b.artFehlt = QStringLiteral("Zum Befehl chart fehlt die Art (jahresauswertung oder jahresvergleich).");
        b.artUnbekannt = QStringLiteral("Unbekannte Auswertung \"%1\" (jahresauswertung oder jahresvergleich).");
        b.mitWert = {QStringLiteral("--jahr"),   QStringLiteral("--buch"),  QStringLiteral("--png"),
                     QStringLiteral("--breite"), QStringLiteral("--hoehe"), kPasswortFd};
        // --jahr is not required here because only jahresauswertung needs it; BefehlChart checks
        // that itself.
        b.pflicht = {QStringLiteral("--buch"), QStringLiteral("--png")};
        b.aufruf = QStringLiteral("zahlbord-cli chart {jahresauswertung --jahr JJJJ|jahresvergleich} --buch NAME "
                                  "--png DATEI\n    [--breite PX --hoehe PX]");
        b.zeichnet = true;
        b.handler = &BefehlChart;
        t << b;
    }
    {
        TCliBefehl b;
        b.name = QStringLiteral("ustva");
        b.schalter = {QStringLiteral("--berichtigt"), QStringLiteral("--buchungen")};
        b.mitWert = {QStringLiteral("--buch"), QStringLiteral("--jahr"), QStringLiteral("--zeitraum"),
                     QStringLiteral("--xml"), QStringLiteral("--pdf"), kPasswortFd};
        // ustva draws only when --pdf is given, so zeichnet stays false and IstZeichenBefehl looks
        // for that option instead.
        b.pflicht = {QStringLiteral("--buch"), QStringLiteral("--jahr"), QStringLiteral("--zeitraum")};
        b.aufruf = QStringLiteral("zahlbord-cli ustva --buch NAME --jahr JJJJ --zeitraum 01..12|41..44 [--berichtigt]\n"
                                  "    [--buchungen] [--xml DATEI] [--pdf DATEI]");
        b.handler = &BefehlUstva;
        t << b;
    }
    {
        TCliBefehl b;
        b.name = QStringLiteral("euer");
        b.schalter = {QStringLiteral("--buchungen")};
        b.mitWert = {QStringLiteral("--buch"), QStringLiteral("--jahr"), QStringLiteral("--csv"), QStringLiteral("--pdf"),
                     kPasswortFd};
        b.pflicht = {QStringLiteral("--buch"), QStringLiteral("--jahr")};
        b.aufruf = QStringLiteral("zahlbord-cli euer --buch NAME --jahr JJJJ [--buchungen] [--csv DATEI] [--pdf DATEI]");
        b.handler = &BefehlEuer;
        t << b;
    }
    {
        TCliBefehl b;
        b.name = QStringLiteral("datev");
        b.mitWert = {QStringLiteral("--buch"), QStringLiteral("--von"), QStringLiteral("--bis"),
                     QStringLiteral("--datei"), kPasswortFd};
        b.pflicht = {QStringLiteral("--buch"), QStringLiteral("--von"), QStringLiteral("--bis"),
                     QStringLiteral("--datei")};
        b.aufruf = QStringLiteral("zahlbord-cli datev --buch NAME --von TT.MM.JJJJ --bis TT.MM.JJJJ "
                                  "--datei DATEI|VERZEICHNIS");
        b.handler = &BefehlDatev;
        t << b;
    }
    {
        TCliBefehl b;
        b.name = QStringLiteral("kontoauszug");
        b.schalter = {QStringLiteral("--buchen")};
        b.mitWert = {QStringLiteral("--buch"), QStringLiteral("--datei"), kPasswortFd};
        b.pflicht = {QStringLiteral("--buch"), QStringLiteral("--datei")};
        b.aufruf = QStringLiteral("zahlbord-cli kontoauszug --buch NAME --datei DATEI [--buchen]");
        b.handler = &BefehlKontoauszug;
        t << b;
    }
    {
        TCliBefehl b;
        b.name = QStringLiteral("rechnung");
        b.mitWert = {QStringLiteral("--datei"), QStringLiteral("--pdf")};
        b.pflicht = {QStringLiteral("--datei")};
        b.aufruf = QStringLiteral("zahlbord-cli rechnung --datei DATEI [--pdf DATEI]");
        b.zeichnet = true;
        b.handler = &BefehlRechnung;
        t << b;
    }
    return t;
}

// The options every command shows in its usage line, after its own.
QString allgemeinerTeil(const TCliBefehl& b)
{
    QString text = QStringLiteral(" [--daten VERZEICHNIS]");
    // sichern and rechnung do not list --passwort-fd, so their usage lines leave it out.
    if (b.mitWert.contains(kPasswortFd))
        text += QStringLiteral(" [--passwort-fd N]");
    return text + QStringLiteral(" [--sperre-uebernehmen]");
}

// Indents the usage by two spaces, also after each embedded newline, and appends the common
// options to its last line. For example, report's second line is already indented by four spaces
// and ends up at six.
QString aufrufZeilen(const TCliBefehl& b)
{
    return QStringLiteral("  ") + QString(b.aufruf).replace(QLatin1Char('\n'), QStringLiteral("\n  "))
        + allgemeinerTeil(b);
}

// Linear search by exact name; the returned pointer points into the static table. The empty name
// matches no row, and AufrufFehler relies on that.
const TCliBefehl* finden(const QString& name)
{
    for (const TCliBefehl& b : CliBefehle())
        if (b.name == name)
            return &b;
    return nullptr;
}

// Reads the call; "" on success, else the German reason.
QString lesen(const QStringList& args, const TCliBefehl& b, TAufruf& a)
{
    a.befehl = b.name;
    // Index 0 holds the command name, so options start at 1, or at 2 when a kind follows the name.
    qsizetype from = 1;
    if (!b.arten.isEmpty()) {
        // The kind also counts as missing when the second argument is already an option, for
        // example "chart --buch X".
        if (args.size() < 2 || args.at(1).startsWith(QLatin1String("--")))
            return b.artFehlt;
        if (!b.arten.contains(args.at(1)))
            return b.artUnbekannt.arg(args.at(1));
        a.art = args.at(1);
        from = 2;
    }
    // Every option of any command is known, so that one of another command
    // is named as such.
    TOptionsArten arten;
    // Collected from every row, duplicates included. Only mehrfach is taken from this command's
    // row alone.
    for (const TCliBefehl& other : CliBefehle()) {
        arten.schalter << other.schalter;
        arten.mitWert << other.mitWert;
    }
    arten.schalter << QStringLiteral("--sperre-uebernehmen");
    arten.mitWert << QStringLiteral("--daten");
    arten.mehrfach = b.mehrfach;
    arten.passwortAbweisen = true;
    const QString problem = OptionenLesen(args, from, arten, [&](const QString& name, const QString& value) {
        // Options that OptionenLesen knows but this command does not list are refused here, for
        // example --png given to export. The common options --daten and --sperre-uebernehmen pass
        // for every command.
        if (!b.schalter.contains(name) && !b.mitWert.contains(name) && !AllgemeineOptionen().contains(name))
            return QStringLiteral("Die Option %1 gilt nicht für den Befehl %2.").arg(name, b.name);
        // The descriptor goes only into passwortFd and never into werte, so Hat("--passwort-fd")
        // stays false.
        if (name == kPasswortFd)
            return PasswortFdLesen(value, a.passwortFd);
        // Values accumulate per option in argument order; Wert later returns the last one.
        a.werte[name] << value;
        return QString();
    });
    if (!problem.isEmpty())
        return problem;
    // Checked in pflicht order against the last value given, so the first missing option in that
    // order is the one reported.
    for (const QString& option : b.pflicht)
        if (const QString fehlt = OptionFehlt(a.Wert(option), option.toLatin1().constData()); !fehlt.isEmpty())
            return fehlt;
    return QString();
}

} // namespace

QString TAufruf::Wert(const QString& option) const
{
    // A missing option and a switch both yield an empty string, because a switch is stored with
    // one empty value.
    const QStringList values = werte.value(option);
    return values.isEmpty() ? QString() : values.last();
}

const QList<TCliBefehl>& CliBefehle()
{
    // Built on first use only; a function-local static is initialised once, even if several
    // threads make the first call at the same time.
    static const QList<TCliBefehl> t = tabelle();
    return t;
}

QString AufrufText()
{
    QStringList lines{QStringLiteral("Aufruf:")};
    for (const TCliBefehl& b : CliBefehle())
        lines << aufrufZeilen(b);
    lines << QString()
          << QStringLiteral("Ist die Datenbank durch ein Passwort geschützt, wird es am Terminal ohne Anzeige")
          << QStringLiteral("abgefragt oder mit --passwort-fd N als erste Zeile aus dem Dateideskriptor N gelesen.")
          << QStringLiteral("--daten VERZEICHNIS arbeitet mit der Datenbank eines anderen Datenverzeichnisses.")
          << QStringLiteral("--sperre-uebernehmen übernimmt die Sperre der Datenbank, die ein abgestürztes Programm")
          << QStringLiteral("hinterlassen hat.")
          << QString()
          << QStringLiteral("Rückgabewerte: 0 erfolgreich, 1 falscher Aufruf (auch ein unbekanntes Zahlbord),")
          << QStringLiteral("2 Fehler, 3 die Datenbank oder Zahlbord 3 wird gerade verwendet.");
    return lines.join(QLatin1Char('\n'));
}

bool IstZeichenBefehl(int argc, char** argv)
{
    if (argc < 2)
        return false;
    // argv[1] is decoded with the local 8-bit encoding to compare it with the table names; a name
    // that is not in the table means no drawing.
    const TCliBefehl* b = finden(QString::fromLocal8Bit(argv[1]));
    if (!b)
        return false;
    if (b->zeichnet)
        return true;
    // The tax forms draw only when they are to be written as PDF.
    if (b->mitWert.contains(QStringLiteral("--pdf")))
        for (int i = 2; i < argc; ++i)
            if (std::strcmp(argv[i], "--pdf") == 0 || std::strncmp(argv[i], "--pdf=", 6) == 0)
                return true;
    // For example, "euer ... --pdf out.pdf" or "--pdf=out.pdf" returns true above, while "euer ...
    // --csv out.csv", or datev, which has no --pdf, ends here.
    return false;
}

void Meldung(const QString& text)
{
    // Qt::endl adds the newline and flushes the stream at once.
    QTextStream(stderr) << text << Qt::endl;
}

void Ausgabe(const QString& text)
{
    QTextStream(stdout) << text << Qt::endl;
}

int AufrufFehler(const TAufruf& aufruf, const QString& grund)
{
    Meldung(grund);
    // aufruf.befehl is set only once lesen has run. Errors raised before a command is known
    // therefore print the full usage text instead of one command's lines.
    const TCliBefehl* b = finden(aufruf.befehl);
    Meldung(b ? QStringLiteral("Aufruf:\n") + aufrufZeilen(*b) : AufrufText());
    return kAufruf;
}

int RunCli(const QStringList& args)
{
    // Help counts only as the first argument, where the bare word hilfe is also accepted.
    if (!args.isEmpty() && (args.first() == QLatin1String("--hilfe") || args.first() == QLatin1String("--help")
                            || args.first() == QLatin1String("-h") || args.first() == QLatin1String("hilfe"))) {
        Ausgabe(AufrufText());
        return kOk;
    }
    TAufruf aufruf;
    if (args.isEmpty())
        return AufrufFehler(aufruf, QStringLiteral("Es wurde kein Befehl angegeben."));
    const TCliBefehl* b = finden(args.first());
    if (!b)
        return AufrufFehler(aufruf, QStringLiteral("Unbekannter Befehl \"%1\".").arg(args.first()));
    if (const QString problem = lesen(args, *b, aufruf); !problem.isEmpty())
        return AufrufFehler(aufruf, problem);
    // The handler's result is passed on unchanged.
    return b->handler(aufruf);
}

} // namespace zbcli
