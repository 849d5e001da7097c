#pragma once
// The commands of zahlbord-cli: export, import, sichern and info.

#include <QStringList>

namespace zbcli {

// Exit codes.
enum TExitCode : int { kOk = 0, kAufruf = 1, kFehler = 2, kProgrammLaeuft = 3 };

// Runs the command given by the arguments (without the program name);
// messages go to stderr, results of info and success notes to stdout.
int RunCli(const QStringList& args);

// Removes the private working folder of this run (if any) and puts the
// terminal back; for the signal thread, before the process ends.
void AufraeumenBeiSignal();

} // namespace zbcli
