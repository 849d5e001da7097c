#pragma once
// Runs zahlbord-cli (ZB_CLI_PATH, set by the test target) as a separate
// process: to the end, collecting its exit code and both output streams,
// or started and interrupted by a signal at a chosen moment.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>
#include <signal.h>
#include <unistd.h>

struct Run {
    int code = -1;   // -1: did not start, crashed or was killed
    QString out;
    QString err;
};

// Starts the program in a session of its own, so it has no controlling
// terminal to ask a password on; input is its whole standard input (with
// keepInputOpen the caller writes more and closes it later).
inline bool startCli(QProcess& p, const QStringList& args, const QByteArray& input = QByteArray(),
                     bool keepInputOpen = false)
{
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(QStringLiteral(ZB_CLI_PATH), args);
    if (!p.waitForStarted())
        return false;
    p.write(input);
    if (!keepInputOpen)
        p.closeWriteChannel();
    return true;
}

// The result of a started run, once it has ended.
inline Run finished(QProcess& p)
{
    p.waitForFinished(120000);
    Run r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline Run cli(const QStringList& args, const QByteArray& input = QByteArray())
{
    QProcess p;
    if (!startCli(p, args, input))
        return {};
    return finished(p);
}

// The same in another working folder (relative paths) and, when env is not
// empty, with that environment (another user's settings folder).
inline Run cliIn(const QString& workDir, const QStringList& args,
                 const QProcessEnvironment& env = QProcessEnvironment())
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    if (!startCli(p, args))
        return {};
    return finished(p);
}

// Sends sig to the started process as soon as ready() holds. False when
// the process ended first or 30 seconds passed without it.
inline bool signalWhen(QProcess& p, int sig, const std::function<bool()>& ready)
{
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 30000) {
        QCoreApplication::processEvents();
        if (ready())
            return ::kill(pid_t(p.processId()), sig) == 0;
        QThread::usleep(200);
    }
    return false;
}
