#pragma once
// The user's settings file: a Windows-style INI file whose bytes are in
// Windows-1252. Every write goes to disk at once; reads always see the file
// as it is now. Section and key names match without regard to letter case.

#include <QString>

namespace zb {

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);

    const QString& FileName() const { return FFileName; }

    // A missing or unreadable file, section or key gives the default. The
    // whole file is read; NUL bytes in it are skipped.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // A value that is not a decimal integer gives the default too.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // True for any non-zero integer.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // Each write re-reads the file, changes the one key and replaces the file
    // atomically. Returns false (and leaves the file untouched) when the file
    // cannot be written, when it exists but cannot be read whole (its
    // settings would be lost), or when a name or value cannot be stored as it is:
    // a character outside Windows-1252, a line break, a value that is itself
    // enclosed in double quotes, or a name that the INI syntax cannot hold.
    // Values with blanks at either end are stored in quotes and read back
    // exactly. A failed write is never reported to the user.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);   // 1 or 0

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

private:
    QString FFileName;
};

} // namespace zb
