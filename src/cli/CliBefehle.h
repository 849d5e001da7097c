#pragma once
// The commands of zahlbord-cli as one table: each row gives the command's
// name, the kinds that may follow it, its options, its usage lines and its
// handler. The option reading, the usage text and --hilfe all come from
// this table.

#include <QMap>
#include <QStringList>

namespace zbcli {

// Exit codes.
enum TExitCode : int { kOk = 0, kAufruf = 1, kFehler = 2, kProgrammLaeuft = 3 };

// One call as read from the command line.
struct TAufruf {
    QString befehl;
    QString art;                          // the kind after the command, if it takes one
    QMap<QString, QStringList> werte;     // option -> its values (a switch: one empty value)
    int passwortFd = -1;                  // --passwort-fd, -1 when not given

    bool Hat(const QString& option) const { return werte.contains(option); }
    QString Wert(const QString& option) const;
    QStringList Werte(const QString& option) const { return werte.value(option); }
};

using TBefehlsHandler = int (*)(const TAufruf&);

struct TCliBefehl {
    QString name;
    QStringList arten;        // kinds that follow the name; empty: none
    QString artFehlt;         // message when the kind is missing
    QString artUnbekannt;     // message for an unknown kind (%1: as given)
    QStringList schalter;     // options without a value
    QStringList mitWert;      // options with a value
    QStringList mehrfach;     // options that may repeat
    QStringList pflicht;      // options that must be given, in this order
    QString aufruf;           // the usage lines (without "Aufruf:")
    bool zeichnet = false;    // draws with fonts: needs a GUI application
    TBefehlsHandler handler = nullptr;
};

// Every command takes these options as well.
inline const QStringList& AllgemeineOptionen()
{
    static const QStringList options = {QStringLiteral("--daten"), QStringLiteral("--sperre-uebernehmen")};
    return options;
}

// The table, in the order of the usage text.
const QList<TCliBefehl>& CliBefehle();

// The full usage text (for --hilfe and a call without a known command).
QString AufrufText();

// Whether the arguments (argv of main) ask for a command that draws.
bool IstZeichenBefehl(int argc, char** argv);

// Prints the reason and the command's usage on stderr; returns kAufruf.
int AufrufFehler(const TAufruf& aufruf, const QString& grund);

// Messages on stderr, results on stdout.
void Meldung(const QString& text);
void Ausgabe(const QString& text);

// Runs the command given by the arguments (without the program name).
int RunCli(const QStringList& args);

} // namespace zbcli
