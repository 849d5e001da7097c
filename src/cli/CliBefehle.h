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

// For commands in other files: takes the instance lock, opens the database
// for reading (a protected one as a decrypted private copy) and runs arbeit
// while it is open. Returns arbeit's exit code, or an error code after the
// German message went to stderr.
int MitDatenbankLesen(int passwortFd, const std::function<int()>& arbeit);
// The key of the book with that name; "" and the German message in fehler
// when there is none or more than one. The database must be open.
QString BuchSuchen(const QString& name, QString& fehler);

} // namespace zbcli
