/*
 * Reads the password from a given descriptor or from the terminal. Both paths read one line byte
 * by byte and wipe the raw bytes after turning them into text. The terminal path switches echo off
 * and keeps the old settings and the descriptor in globals. This lets TerminalWiederherstellen,
 * called on the normal path or from the signal thread, put the settings back exactly once.
 */
#include "cli/CliPasswort.h"

#include <QByteArray>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace zbcli {

namespace {
// -1 while no prompt has echo switched off.
std::atomic<int> g_ttyFd{-1};
termios g_saved{};

// Reads up to a line end or the end of input.
bool readLine(int fd, QByteArray& line)
{
    line.clear();
    char c = 0;
    for (;;) {
        // One byte at a time, so nothing after the line end is taken from the descriptor.
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        // At end of input a partial line still counts; an empty one, or a read error, gives false.
        if (n <= 0)
            return !line.isEmpty();
        if (c == '\n')
            return true;
        // A line of more than 1024 bytes is refused, not cut short.
        if (line.size() >= 1024)
            return false;
        line.append(c);
    }
}

QString fromBytes(QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes).trimmed();
    // The raw bytes are overwritten once converted, so the password does not stay in this buffer.
    bytes.fill('\0');
    return text;
}
} // namespace

bool PasswortAusFd(int fd, QString& password)
{
    QByteArray line;
    if (fd < 0 || !readLine(fd, line))
        return false;
    // Drops the carriage return of a CRLF line end.
    if (line.endsWith('\r'))
        line.chop(1);
    password = fromBytes(line);
    return true;
}

bool PasswortVomTerminal(QString& password)
{
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        ::close(fd);
        return false;
    }
    // Saved before anything is changed, so the restore puts back the user's own settings.
    g_saved = t;
    g_ttyFd = fd;
    t.c_lflag &= ~tcflag_t(ECHO);
    // ECHONL keeps echoing the typed newline, so the cursor still leaves the prompt line.
    t.c_lflag |= ECHONL;
    ::tcsetattr(fd, TCSAFLUSH, &t);
    static const char prompt[] = "Passwort: ";
    [[maybe_unused]] const ssize_t w = ::write(fd, prompt, sizeof prompt - 1);
    QByteArray line;
    const bool ok = readLine(fd, line);
    // Restored before close, because the restore needs the descriptor still open.
    TerminalWiederherstellen();
    ::close(fd);
    if (!ok)
        return false;
    password = fromBytes(line);
    return true;
}

void TerminalWiederherstellen()
{
    // exchange hands the descriptor to only one caller, so the normal path and the signal thread
    // cannot both restore it.
    const int fd = g_ttyFd.exchange(-1);
    if (fd >= 0)
        ::tcsetattr(fd, TCSAFLUSH, &g_saved);
}

} // namespace zbcli
