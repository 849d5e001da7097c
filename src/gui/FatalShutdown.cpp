#include "gui/FatalShutdown.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>

namespace zb {

namespace {
std::function<void()>& work()
{
    static std::function<void()> fn;
    return fn;
}
std::atomic<bool> g_ran {false};
std::terminate_handler g_previousTerminate = nullptr;

constexpr int kFatalSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

void runOnce()
{
    if (g_ran.exchange(true))
        return;
    // Any failure of the shutdown itself must not start it again.
    try {
        if (work())
            work()();
    } catch (...) {
    }
}

void onFatalSignal(int sig)
{
    runOnce();
    // The default action ends the process (with a core file where wanted).
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void onTerminate()
{
    runOnce();
    std::signal(SIGABRT, SIG_DFL);
    // The standard handler names the exception on stderr, then aborts.
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}
} // namespace

void InstallFatalShutdown(std::function<void()> shutdown)
{
    work() = std::move(shutdown);
    g_ran = false;
    const std::terminate_handler previous = std::set_terminate(onTerminate);
    if (previous != onTerminate)
        g_previousTerminate = previous;
    struct sigaction sa {};
    sa.sa_handler = onFatalSignal;
    sigemptyset(&sa.sa_mask);
    // The handler runs once; a second fault inside it ends the process.
    sa.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int sig : kFatalSignals)
        ::sigaction(sig, &sa, nullptr);
}

void RemoveFatalShutdown()
{
    work() = nullptr;
    for (int sig : kFatalSignals)
        std::signal(sig, SIG_DFL);
    if (g_previousTerminate)
        std::set_terminate(g_previousTerminate);
}

} // namespace zb
