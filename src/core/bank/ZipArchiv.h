#pragma once
// Reads the files of a ZIP archive into memory, as banks deliver several
// statements at once. The archive is untrusted: the number of entries, each
// entry's size, the sum of all sizes and the packing ratio are limited, and
// an entry's name is only ever shown, never used as a path.

#include <QByteArray>
#include <QList>
#include <QString>

namespace zb {

struct TZipEintrag {
    QString Name;       // as stored in the archive; for display only
    QByteArray Daten;
};

struct TZipGrenzen {
    int Eintraege = 200;
    qint64 Eintrag = 32 * 1024 * 1024;
    qint64 Summe = 128 * 1024 * 1024;
    qint64 Verhaeltnis = 200;   // unpacked size / packed size
};

// Files of the archive in the order of its directory; folders are skipped.
// Throws EStoreError naming the archive (anzeigeName) and the reason.
QList<TZipEintrag> LeseZipArchiv(const QByteArray& archiv, const QString& anzeigeName,
                                 const TZipGrenzen& grenzen = TZipGrenzen());

bool IstZipArchiv(const QByteArray& daten);

} // namespace zb
