/*
 * Converts between QString and Windows-1252 bytes, one UTF-16 unit per byte. Bytes outside
 * 0x80..0x9F map to the code point of the same value, and bytes inside that range map through
 * kHigh; encoding searches that table in reverse. Nothing is substituted: text that cannot be held
 * is reported instead of altered.
 */
#include "core/store/Cp1252.h"

#include <array>

namespace zb {

namespace {
// Code points of the bytes 0x80..0x9F. The five bytes Windows-1252 leaves
// undefined map to the C1 control of the same value, as Windows does, so
// every byte decodes and re-encodes to itself.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool encodeChar(char16_t c, char& out)
{
    // ASCII and 0xA0..0xFF map to themselves; code points 0x80..0x9F encode only if the table
    // holds them.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        out = char(c);
        return true;
    }
    // A linear search over the 32 entries gives the byte as 0x80 plus the index.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[size_t(i)] == c) {
            out = char(0x80 + i);
            return true;
        }
    }
    return false;
}
} // namespace

bool EncodeCp1252(const QString& text, QByteArray& out)
{
    out.clear();
    // The output has exactly one byte per UTF-16 unit, so its size is set up front, and any
    // surrogate fails to encode.
    out.resize(text.size());
    char* dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!encodeChar(text.at(i).unicode(), dst[i])) {
            out.clear();
            return false;
        }
    }
    return true;
}

QString DecodeCp1252(const char* data, int size)
{
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    for (int i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QString DecodeCp1252(const QByteArray& bytes)
{
    return DecodeCp1252(bytes.constData(), int(bytes.size()));
}

QString FirstUnencodableCp1252(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid surrogate pair is returned whole; a lone surrogate such as 0xd800 is returned as
        // "U+D800".
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            return text.mid(i, 2);
        if (c.isSurrogate())
            return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        char byte = 0;
        if (!encodeChar(c.unicode(), byte))
            return QString(c);
    }
    return QString();
}

} // namespace zb
