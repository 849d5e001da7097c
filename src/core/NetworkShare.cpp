#include "core/NetworkShare.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace zb {

namespace {
ShareConnector g_connector;

// Server and share names go onto a command line (as separate arguments,
// never through a shell); anything beyond plain names is refused.
bool plainName(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.$ -]*$"));
    return re.match(s).hasMatch();
}

bool gioMount(const SharePath& share)
{
    // An existing mount point counts as connected, and gio is not run.
    if (QDir(ShareMountPoint(share)).exists())
        return true;
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        return false;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(gio, {QStringLiteral("mount"), share.url()});
    p.closeWriteChannel();
    // Waits up to a minute. On a timeout the process is killed and given one more second to end.
    // Success is judged by whether the mount point exists afterwards, not by gio's exit code.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return QDir(ShareMountPoint(share)).exists();
}
} // namespace

QString SharePath::url() const
{
    return QStringLiteral("smb://%1/%2").arg(server, share);
}

QString SharePath::DisplayPath() const
{
    QString p = QStringLiteral("\\\\%1\\%2").arg(server, share);
    if (!rest.isEmpty())
        p += QLatin1Char('\\') + QString(rest).replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p;
}

SharePath ParseSharePath(const QString& path)
{
    QString p = path.trimmed();
    if (!(p.startsWith(QLatin1String("\\\\")) || p.startsWith(QLatin1String("//"))))
        return {};
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Empty segments are skipped, so "//nas//daten/a" gives server nas, share daten, rest "a".
    const QStringList parts = p.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() < 2 || !plainName(parts[0]) || !plainName(parts[1]))
        return {};
    // "." or ".." below the share is refused. The server and share cannot be such names, because
    // plainName requires a letter, digit or underscore first.
    for (const QString& part : parts.mid(2))
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return {};
    SharePath s;
    s.server = parts[0];
    s.share = parts[1];
    s.rest = parts.mid(2).join(QLatin1Char('/'));
    return s;
}

QString ShareFolderAsTyped(const QString& path)
{
    QString p = path.trimmed();
    const QChar sep = p.startsWith(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
    // Example: "\\nas/daten" keeps the backslash of its leading pair and gives "\\nas\daten\".
    // Empty input stays empty.
    p.replace(sep == QLatin1Char('/') ? QLatin1Char('\\') : QLatin1Char('/'), sep);
    if (!p.isEmpty() && !p.endsWith(sep))
        p += sep;
    return p;
}

QString ShareMountPoint(const SharePath& share)
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Server and share are lowered, so the same mount point is found however the user typed their
    // case.
    return runtime + QStringLiteral("/gvfs/smb-share:server=%1,share=%2")
                         .arg(share.server.toLower(), share.share.toLower());
}

QString ShareLocalPath(const SharePath& share)
{
    QString p = ShareMountPoint(share) + QLatin1Char('/');
    if (!share.rest.isEmpty())
        p += share.rest + QLatin1Char('/');
    return p;
}

void SetShareConnector(ShareConnector connector)
{
    g_connector = std::move(connector);
}

bool ConnectShare(const SharePath& share)
{
    if (!share.isValid())
        return false;
    // With no connector set, the default g_connector is empty and gio is used.
    return g_connector ? g_connector(share) : gioMount(share);
}

} // namespace zb
