#pragma once
// Read access to a compiled HTML help file (.chm) through chmlib: open the
// file, read the objects stored in it by path, list them, and look up which
// page a help topic number opens.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

struct chmFile;

namespace zb {

class ChmFile {
public:
    ChmFile() = default;
    explicit ChmFile(const QString& path) { Open(path); }
    ~ChmFile();
    ChmFile(ChmFile&& other) noexcept;
    ChmFile& operator=(ChmFile&& other) noexcept;
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // Opens the file, closing any file opened before. False when the file is
    // missing or is no readable help file.
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const { return FHandle != nullptr; }
    QString FileName() const { return FPath; }

    // Object paths are relative to the root of the help file; a leading "/"
    // is optional, "." and ".." parts are resolved, case does not matter.
    bool Contains(const QString& objectPath) const;
    // The object's bytes; an empty array when it does not exist.
    QByteArray Read(const QString& objectPath) const;
    // The stored files (no folders, no internal objects), without leading "/".
    QStringList Files() const;

    // Topic number -> page, from the page list "topics.txt" in the help file
    // (lines "number=page"; blank lines and lines starting with "#" ignored).
    QMap<int, QString> TopicMap() const;
    // The page of a topic, or empty text when the topic is unknown.
    QString TopicPage(int topic) const;

    // The form chmlib expects: "/" followed by the cleaned relative path.
    static QString NormalizedPath(const QString& objectPath);

private:
    chmFile* FHandle = nullptr;
    QString FPath;
    mutable bool FTopicsLoaded = false;
    mutable QMap<int, QString> FTopics;
};

} // namespace zb
