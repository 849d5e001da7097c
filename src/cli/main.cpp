// zahlbord-cli: export, import, backup, information, statements and charts
// on the command line.

#include "cli/CliBefehle.h"
#include "cli/CliDaten.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("zahlbord-cli %s\n", ZB_VERSION);
        return 0;
    }
    // The ending signals are taken by one thread of their own, which removes
    // a decrypted working copy before the process ends: a signal handler
    // could do no more than unlink names it knew in advance.
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int sig = 0;
        if (sigwait(&set, &sig) != 0)
            return;
        zbcli::AufraeumenBeiSignal();
        static const char msg[] = "Abgebrochen.\n";
        [[maybe_unused]] const ssize_t w = ::write(2, msg, sizeof msg - 1);
        _exit(128 + sig);
    }).detach();

    // Statements and charts are drawn with real fonts, which takes a GUI
    // application; it runs on the offscreen platform and never shows a window.
    std::unique_ptr<QCoreApplication> app;
    if (zbcli::IstZeichenBefehl(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return zbcli::RunCli(args);
}
