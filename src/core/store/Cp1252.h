#pragma once
// The single crossing point between program text and the 8-bit bytes the
// database file holds (Windows-1252).

#include <QByteArray>
#include <QString>

namespace zb {

// Encodes text as Windows-1252. Returns false (and leaves out empty) when a
// character cannot be held in that code page; nothing is ever replaced.
bool EncodeCp1252(const QString& text, QByteArray& out);
// The first character of text that Windows-1252 cannot hold, whole (a
// character outside the Basic Multilingual Plane with both halves; a lone
// surrogate, which cannot be shown, as "U+D800"). Empty when every
// character can be held.
QString FirstUnencodableCp1252(const QString& text);

QString DecodeCp1252(const QByteArray& bytes);
QString DecodeCp1252(const char* data, int size);

} // namespace zb
