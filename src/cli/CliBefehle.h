#pragma once
// The commands of zahlbord-cli: export, import, sichern and info.

#include <QStringList>

#include <functional>

namespace zbcli {

// Exit codes.
enum TExitCode : int { kOk = 0, kAufruf = 1, kFehler = 2, kProgrammLaeuft = 3 };

// Runs the command given by the arguments (without the program name);
// messages go to stderr, results of info and success notes to stdout.
int RunCli(const QStringList& args);

// Removes the private working folder of this run (if any) and puts the
// terminal back; for the signal thread, before the process ends.
void AufraeumenBeiSignal();

// For commands kept in files of their own: takes the program lock, opens
// the database of datenDir (empty: the configured data directory) for
// reading with the usual password handling, runs work on the store and
// closes the database again. Returns work's exit code, or an error code
// with the message on stderr; database errors thrown by work are reported
// the same way.
int MitDatenbankLesen(const QString& datenDir, int passwortFd, const std::function<int()>& work);

} // namespace zbcli
