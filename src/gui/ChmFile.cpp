/*
 * Wraps one chmlib handle per object. Open checks the path and takes the handle, and Close
 * releases it and resets every cached field; the move operations hand the handle over, so a
 * moved-from object never closes it. Every lookup passes through NormalizedPath before chmlib
 * resolves it. Read copies an object with a loop of retrieve calls, Files walks the stored files
 * through a callback, and TopicMap parses the topic list once per opened file into a mutable cache
 * that Close clears.
 */
#include "gui/ChmFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chm_lib.h>

namespace zb {

ChmFile::~ChmFile()
{
    Close();
}

ChmFile::ChmFile(ChmFile&& other) noexcept
{
    *this = std::move(other);
}

ChmFile& ChmFile::operator=(ChmFile&& other) noexcept
{
    // Without this guard, a self-move would run Close on the very handle it then copies back.
    if (this != &other) {
        Close();
        FHandle = other.FHandle;
        FPath = std::move(other.FPath);
        FTopicsLoaded = other.FTopicsLoaded;
        FTopics = std::move(other.FTopics);
        // The source is emptied so that its destructor does not close the handle that now belongs
        // to this object.
        other.FHandle = nullptr;
        other.FPath.clear();
        other.FTopicsLoaded = false;
        other.FTopics.clear();
    }
    return *this;
}

bool ChmFile::Open(const QString& path)
{
    // Close runs first, so an Open that fails leaves the object closed and not still on the
    // earlier file.
    Close();
    // chm_open happily "opens" some non-files (e.g. folders) before failing
    // later; only regular, readable files count.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable())
        return false;
    // chmlib takes a narrow path, so the absolute path is converted with the file-system encoding.
    FHandle = chm_open(QFile::encodeName(info.absoluteFilePath()).constData());
    if (!FHandle)
        return false;
    FPath = info.absoluteFilePath();
    return true;
}

void ChmFile::Close()
{
    if (FHandle)
        chm_close(FHandle);
    FHandle = nullptr;
    FPath.clear();
    FTopicsLoaded = false;
    FTopics.clear();
}

QString ChmFile::NormalizedPath(const QString& objectPath)
{
    QString p = objectPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A "/" is prefixed before cleaning so the result is always rooted; for example
    // "html\\..\\a.htm" becomes "html/../a.htm" and is cleaned to "/a.htm".
    p = QDir::cleanPath(QLatin1Char('/') + p);
    // cleanPath keeps ".." above the root; the help file has nothing there.
    while (p.startsWith(QLatin1String("/../")))
        p.remove(0, 3);
    // The loop only strips "/.." when a slash follows, so a path that is exactly "/.." is mapped
    // to the root here.
    if (p == QLatin1String("/.."))
        p = QStringLiteral("/");
    return p;
}

bool ChmFile::Contains(const QString& objectPath) const
{
    if (!FHandle)
        return false;
    chmUnitInfo ui;
    const QByteArray p = NormalizedPath(objectPath).toUtf8();
    return chm_resolve_object(FHandle, p.constData(), &ui) == CHM_RESOLVE_SUCCESS;
}

QByteArray ChmFile::Read(const QString& objectPath) const
{
    if (!FHandle)
        return {};
    chmUnitInfo ui;
    const QByteArray p = NormalizedPath(objectPath).toUtf8();
    if (chm_resolve_object(FHandle, p.constData(), &ui) != CHM_RESOLVE_SUCCESS)
        return {};
    // Empty objects and objects over 512 MiB give the same empty array as a missing object, so a
    // caller cannot tell these cases apart.
    if (ui.length == 0 || ui.length > LONGUINT64(512) * 1024 * 1024)
        return {};
    QByteArray data(qsizetype(ui.length), Qt::Uninitialized);
    LONGUINT64 done = 0;
    // A retrieve call may return fewer bytes than asked for, so reading continues at offset done;
    // a result of zero or below drops the whole read.
    while (done < ui.length) {
        const LONGINT64 got = chm_retrieve_object(
            FHandle, &ui, reinterpret_cast<unsigned char*>(data.data()) + done, done,
            LONGINT64(ui.length - done));
        if (got <= 0)
            return {};
        done += LONGUINT64(got);
    }
    return data;
}

namespace {
int collectFile(chmFile*, chmUnitInfo* ui, void* context)
{
    auto* out = static_cast<QStringList*>(context);
    // chmlib paths start with "/", which mid(1) removes; entries that end in "/" are folders and
    // are skipped.
    const QString path = QString::fromUtf8(ui->path);
    if (!path.endsWith(QLatin1Char('/')))
        out->append(path.mid(1));
    return CHM_ENUMERATOR_CONTINUE;
}
} // namespace

QStringList ChmFile::Files() const
{
    QStringList out;
    if (FHandle)
        chm_enumerate(FHandle, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collectFile, &out);
    return out;
}

QMap<int, QString> ChmFile::TopicMap() const
{
    if (!FTopicsLoaded && FHandle) {
        // The flag is set before reading, so a missing or empty topic list is not read again; the
        // map then stays empty until Close.
        FTopicsLoaded = true;
        const QString text = QString::fromUtf8(Read(QStringLiteral("topics.txt")));
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // eq <= 0 skips lines that have no "=" (-1) and lines with nothing before it (0), such
            // as "=page.htm".
            if (eq <= 0)
                continue;
            bool ok = false;
            // For example, " 12 = html/a.htm " gives topic 12 and page "html/a.htm"; if a number
            // appears twice, the later line wins because insert replaces the earlier entry.
            const int topic = line.left(eq).trimmed().toInt(&ok);
            const QString page = line.mid(eq + 1).trimmed();
            if (ok && !page.isEmpty())
                FTopics.insert(topic, page);
        }
    }
    return FTopics;
}

QString ChmFile::TopicPage(int topic) const
{
    return TopicMap().value(topic);
}

} // namespace zb
