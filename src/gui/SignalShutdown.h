#pragma once

namespace zb {

// Makes SIGTERM, SIGINT and SIGHUP, and the end of the desktop session, leave
// the event loop normally, so the main window is destroyed and the shutdown
// (which protects the database again) runs.
void InstallShutdownSignals();

// True once a signal or the session end asked the program to end.
bool ShutdownRequested();

} // namespace zb
