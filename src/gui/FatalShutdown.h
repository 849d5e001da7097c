#pragma once
// When the program must end anyway (std::terminate, a fatal signal such as
// SIGABRT or SIGSEGV), the protected database is encrypted again and the
// locks are released before the process ends, so no plain copy of a
// password-protected database is left on disk.
//
// The handler runs at most once, whichever of the two ways comes first (a
// terminate ends in abort(), which raises SIGABRT); afterwards the signal's
// default action ends the process as it would have without the handler.
// Work done in a signal handler cannot be fully safe: this is a best effort
// for a process that is ending anyway, and it never returns to the code
// that failed.

#include <functional>

namespace zb {

// Installs the handlers with the work to do; an empty function removes the
// work again (the handlers then only end the process).
void InstallFatalShutdown(std::function<void()> shutdown);
void RemoveFatalShutdown();

} // namespace zb
