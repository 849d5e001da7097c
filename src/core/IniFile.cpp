#include "core/IniFile.h"

#include "core/store/Cp1252.h"

#include <QFile>
#include <QSaveFile>

// The file is handled as raw 8-bit bytes: no wide-character conversion.
#define SI_NO_CONVERSION
// The library's member templates are compiled here.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <string>

namespace zb {

namespace {

bool ToCp1252(const QString& text, QByteArray& out)
{
    return EncodeCp1252(text, out);
}

QString FromCp1252(const char* data)
{
    return DecodeCp1252(data, int(qstrlen(data)));
}

bool HasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
        || text.contains(QChar(0));
}

// A name the INI syntax can hold and find again: not empty, no line break,
// no blanks around it (the reader trims them), no "]" in a section name and
// no "=" in a key.
bool ValidName(const QString& name, QChar forbidden)
{
    if (name.isEmpty() || name.trimmed() != name || HasLineBreak(name))
        return false;
    if (name.contains(forbidden))
        return false;
    // A name starting with a comment character would be read as a comment.
    return !name.startsWith(QLatin1Char(';')) && !name.startsWith(QLatin1Char('#'));
}

// A settings file is a few kilobytes; anything near this is not one.
constexpr qint64 kMaxIniSize = 4 * 1024 * 1024;

// Loads the whole file into ini. A missing file gives an empty ini and
// true; a file that exists but cannot be read completely (no permission,
// a read error, too large, not a text the reader takes) gives an empty ini
// and false, so that nothing read from it is ever written back. A NUL byte
// (left in the file by a crash of the disk or an editor) is dropped, so the
// text after it is read as well.
bool LoadIni(const QString& fileName, CSimpleIniA& ini)
{
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetSpaces(false);
    // Values with blanks at either end are written in double quotes, and the
    // quotes around a value are dropped on reading, as the Windows routines do.
    ini.SetQuotes(true);
    QFile file(fileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxIniSize)
        return false;
    QByteArray data = file.read(kMaxIniSize + 1);
    if (file.error() != QFileDevice::NoError || data.size() > kMaxIniSize || !file.atEnd())
        return false;
    data.replace('\0', QByteArray());
    if (ini.LoadData(data.constData(), size_t(data.size())) < 0) {
        ini.Reset();
        return false;
    }
    return true;
}

// Looks up a value; returns nullptr when the section or key is missing or a
// name cannot be encoded.
const char* Lookup(const CSimpleIniA& ini, const QString& section, const QString& key)
{
    QByteArray s, k;
    if (!ToCp1252(section, s) || !ToCp1252(key, k))
        return nullptr;
    return ini.GetValue(s.constData(), k.constData(), nullptr);
}

} // namespace

TIniFile::TIniFile(const QString& fileName)
    : FFileName(fileName)
{
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    CSimpleIniA ini;
    LoadIni(FFileName, ini);
    const char* value = Lookup(ini, section, key);
    return value ? FromCp1252(value) : defaultValue;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const QString text = ReadString(section, key, QString()).trimmed();
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    if (!ValidName(section, QLatin1Char(']')) || !ValidName(key, QLatin1Char('=')) || HasLineBreak(value))
        return false;
    // A value already in double quotes would lose them on reading (only values
    // with outer blanks get quotes added when written).
    if (value.size() > 1 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))
        && value.trimmed() == value)
        return false;
    QByteArray s, k, v;
    if (!ToCp1252(section, s) || !ToCp1252(key, k) || !ToCp1252(value, v))
        return false;

    // Start from the file as it is now, so keys other writers set since our
    // last look are kept; a file that cannot be read whole is left alone.
    CSimpleIniA ini;
    if (!LoadIni(FFileName, ini))
        return false;
    if (ini.SetValue(s.constData(), k.constData(), v.constData()) < 0)
        return false;

    std::string text;
    if (ini.Save(text) < 0)
        return false;
    // Windows line ends, whatever the platform writes by default.
    QByteArray bytes;
    bytes.reserve(qsizetype(text.size() + text.size() / 16));
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' && (i == 0 || text[i - 1] != '\r'))
            bytes.append('\r');
        bytes.append(c);
    }

    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const
{
    QByteArray s;
    if (!ToCp1252(section, s))
        return false;
    CSimpleIniA ini;
    LoadIni(FFileName, ini);
    return ini.GetSectionSize(s.constData()) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    CSimpleIniA ini;
    LoadIni(FFileName, ini);
    return Lookup(ini, section, key) != nullptr;
}

} // namespace zb
