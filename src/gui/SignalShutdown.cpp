/*
 * Turns termination signals and the session's commit request into a normal exit from the event
 * loop. The signal handler only writes one byte into one end of a socket pair; a QSocketNotifier
 * on the other end wakes the event loop, drains the byte and calls requestShutdown, which sets the
 * flag that ShutdownRequested reports.
 */
#include "gui/SignalShutdown.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace zb {

namespace {
int g_pipe[2] = {-1, -1};
bool g_requested = false;

void requestShutdown()
{
    g_requested = true;
    // Leaves every running event loop, modal ones included.
    QCoreApplication::exit(0);
}

void onSignal(int)
{
    const char c = 1;
    // Only async-signal-safe work here: wake the event loop.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &c, 1);
}
} // namespace

void InstallShutdownSignals()
{
    // A second call does nothing once the pair exists.
    if (g_pipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char buf[16];
        [[maybe_unused]] const ssize_t n = ::read(g_pipe[1], buf, sizeof buf);
        requestShutdown();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume.
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);

    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [](QSessionManager&) { requestShutdown(); });
    }
}

bool ShutdownRequested()
{
    return g_requested;
}

} // namespace zb
