#pragma once
// Reading the database password for the command line: from a file
// descriptor the caller names (--passwort-fd N, one line), or typed at the
// terminal without echo. Never from the command line or the environment,
// where other processes of the user could read it.

#include <QString>

namespace zbcli {

// The first line read from fd (at most 1 KiB), trimmed; false when nothing
// could be read.
bool PasswortAusFd(int fd, QString& password);

// Asks "Passwort: " on the controlling terminal with echo off (restored
// afterwards, also when a signal ends the program meanwhile). False when
// there is no terminal.
bool PasswortVomTerminal(QString& password);

// Puts back the terminal's echo if a prompt switched it off; safe to call
// from the signal thread.
void TerminalWiederherstellen();

} // namespace zbcli
