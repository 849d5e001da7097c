#pragma once
// Reads a bank statement file the user chose: camt.053 (XML), MT940, or a
// ZIP archive of several such statements, told apart by their content,
// never by the file name.

#include "core/bank/Kontoumsatz.h"

#include <QString>

namespace zb {

// Real statements are a few hundred kilobytes a month; the limit keeps a
// wrong or hostile file from filling the memory.
constexpr qint64 kKontoauszugHoechstgroesse = 32 * 1024 * 1024;

// Throws EStoreError with a German reason naming the file when it is no
// regular file, is larger than the limit, cannot be read or is no statement.
// One statement per file of an archive.
QList<TKontoauszug> LeseKontoauszugDatei(const QString& pfad);

// The same for data already in memory (anzeigeName names it in messages).
QList<TKontoauszug> LeseKontoauszugDaten(const QByteArray& daten, const QString& anzeigeName);

} // namespace zb
