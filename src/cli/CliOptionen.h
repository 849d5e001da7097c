#pragma once
// The option reader the zahlbord-cli commands share: "--name value" and
// "--name=value", each option once unless it may repeat, and the usual
// German reasons when something is off.

#include <QStringList>

#include <functional>

namespace zbcli {

// Which options a command knows.
struct TOptionsArten {
    QStringList schalter;    // options without a value (--steuer)
    QStringList mitWert;     // options followed by a value (--buch NAME)
    QStringList mehrfach;    // options that may be given more than once
    // Whether "--passwort" is answered with the reason passwords never go
    // on the command line (otherwise it is an unknown option).
    bool passwortAbweisen = false;
};

// Called per option in the order given; value is empty for a switch.
// Returns "" to go on, else the German reason that stops the reading.
using TOptionsZiel = std::function<QString(const QString& name, const QString& value)>;

// Reads the options args[from..]. "" on success, else the German reason
// for the first problem found.
QString OptionenLesen(const QStringList& args, qsizetype from, const TOptionsArten& arten, const TOptionsZiel& ziel);

// The value of --passwort-fd as a descriptor number (0 or more). "" on
// success, else the German reason.
QString PasswortFdLesen(const QString& text, int& fd);

// "Die Option --buch fehlt." when the value is blank, else "".
QString OptionFehlt(const QString& value, const char* option);

// "" for a four-digit year, else the German reason.
QString JahrPruefen(const QString& jahr);

// The key of the book with that name (a lookup in the open store); "" with
// the German reason in fehler when there is none or more than one.
QString BuchSuchen(const QString& name, QString& fehler);

} // namespace zbcli
