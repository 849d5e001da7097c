#pragma once
// How a command of zahlbord-cli reaches the data: the places from the
// settings file (or --daten), the program's instance lock, the lock beside
// the database, and the database itself (a decrypted working copy when it
// is protected). Also the check that an output file is none of the data's
// own files.

#include "cli/CliBefehle.h"
#include "core/AppState.h"
#include "core/DataPlaces.h"

#include <functional>
#include <memory>

namespace zbcli {

enum class TZugriff {
    NurDateien,   // the locks are taken; the database is not opened
    Lesen,        // opened for reading
    Schreiben,    // opened for a change that is written back
};

class TCliDaten {
public:
    TCliDaten();
    ~TCliDaten();

    const zb::TDataPlaces& Orte() const { return FOrte; }
    // The values of the settings file (currency, last backup ...).
    const zb::AppState& Einstellungen() const { return FEinstellungen; }
    // True when --daten named the data directory.
    bool EigenesVerzeichnis() const { return FEigenesVerzeichnis; }

    // Opens the database ("" on success, else the German message); before
    // a change the schema steps of the program's start-up (tables, columns,
    // indexes) run on it as well.
    QString Oeffnen(int passwortFd, bool schreiben);
    // After a change: a protected database gets the changed copy back,
    // encrypted, in one rename. "" on success.
    QString Zurueckschreiben();

    // "" when an output file may be written at target, else the German
    // reason: one of the data's own files (whatever the spelling of the
    // path), a folder, a folder that does not exist.
    QString ZielPruefen(const QString& target) const;

private:
    friend int MitDaten(const TAufruf&, TZugriff, const std::function<int(TCliDaten&)>&);
    struct TArbeit;
    zb::TDataPlaces FOrte;
    zb::AppState FEinstellungen;
    bool FEigenesVerzeichnis = false;
    std::unique_ptr<TArbeit> FArbeit;
};

// Reads the places, takes the locks (exit code 3 with the holder named
// when the data are in use; --sperre-uebernehmen takes over a lock left
// behind), removes what a killed run left, opens the database as asked and
// runs work. Returns work's exit code, or an error code with the message on
// stderr; database errors thrown by work are reported the same way.
int MitDaten(const TAufruf& aufruf, TZugriff zugriff, const std::function<int(TCliDaten&)>& work);

// The key of the book named by --buch in the open database; empty after
// printing the reason (the caller exits with kAufruf).
QString BuchFinden(const TAufruf& aufruf);

// Removes the working folder of this run and gives up its database lock;
// for the signal thread, before the process ends.
void AufraeumenBeiSignal();

} // namespace zbcli
