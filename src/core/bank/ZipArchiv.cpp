/*
 * Reads every file of an in-memory ZIP archive and checks it against the limits in TZipGrenzen.
 * LeseZipArchiv searches backwards for the end-of-directory record, walks the central directory
 * entry by entry and follows each entry to its local header and data. All size limits are checked
 * against the directory's declared sizes before anything is unpacked, and each file is then stored
 * or inflated and checked by CRC. Every failure ends in Fehler, which throws, so a returned list
 * holds only files that passed every check.
 */
#include "core/bank/ZipArchiv.h"

#include "core/store/StoreError.h"

#include <zlib.h>

namespace zb {

namespace {

// Never returns: wraps every reason as TStoreFault::Other together with the archive's display
// name.
[[noreturn]] void Fehler(const QString& name, const QString& grund)
{
    throw EStoreError(TStoreFault::Other,
                      QStringLiteral("Das ZIP-Archiv \"%1\" kann nicht gelesen werden: %2").arg(name, grund));
}

// Little-endian read with no bounds check: callers must make sure at+4 lies inside d. For example,
// the bytes "PK\x05\x06" read as 0x06054b50.
quint32 U32(const QByteArray& d, qint64 at)
{
    const auto* p = reinterpret_cast<const uchar*>(d.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 U16(const QByteArray& d, qint64 at)
{
    const auto* p = reinterpret_cast<const uchar*>(d.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// Raw deflate data into at most `hoechstens` bytes; false when the data is
// broken or unpacks to more.
bool Entpacken(const char* daten, qint64 laenge, qint64 hoechstens, QByteArray& aus)
{
    // -MAX_WBITS makes zlib read raw deflate data with no zlib header, as ZIP stores it.
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    // One byte more than allowed, so output that goes past the limit shows up as total_out >
    // hoechstens instead of just filling the buffer. For example, with hoechstens 100 the buffer
    // is 101 bytes, and 101 unpacked bytes are refused.
    aus.resize(qsizetype(hoechstens) + 1);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(daten));
    z.avail_in = uInt(laenge);
    z.next_out = reinterpret_cast<Bytef*>(aus.data());
    z.avail_out = uInt(aus.size());
    // A single call with Z_FINISH: anything other than Z_STREAM_END means the data was broken or
    // did not fit.
    const int rc = inflate(&z, Z_FINISH);
    const qint64 erhalten = qint64(z.total_out);
    inflateEnd(&z);
    if (rc != Z_STREAM_END || erhalten > hoechstens)
        return false;
    aus.resize(qsizetype(erhalten));
    return true;
}

} // namespace

bool IstZipArchiv(const QByteArray& daten)
{
    // An archive with no files consists of the end record alone, so it starts with that signature
    // instead.
    return daten.startsWith("PK\x03\x04") || daten.startsWith("PK\x05\x06");
}

QList<TZipEintrag> LeseZipArchiv(const QByteArray& archiv, const QString& name, const TZipGrenzen& grenzen)
{
    // End of the central directory: 22 bytes plus a comment of at most 64 KB.
    qint64 ende = -1;
    // Scans down from the last place a 22-byte record fits, at most 65535 bytes further back. With
    // 100 bytes the scan runs from i = 78 to 0, and the last match wins.
    for (qint64 i = qint64(archiv.size()) - 22; i >= 0 && i >= qint64(archiv.size()) - 22 - 65535; --i) {
        if (U32(archiv, i) == 0x06054b50) {
            ende = i;
            break;
        }
    }
    if (ende < 0)
        Fehler(name, QStringLiteral("das Verzeichnis des Archivs fehlt."));
    // End record fields: entry count at offset 10, directory size at 12, directory offset at 16.
    const int anzahl = U16(archiv, ende + 10);
    const qint64 vzGroesse = U32(archiv, ende + 12);
    const qint64 vzAnfang = U32(archiv, ende + 16);
    // These all-ones values mean the real numbers sit in ZIP64 records.
    if (anzahl == 0xFFFF || vzAnfang == 0xFFFFFFFF)
        Fehler(name, QStringLiteral("sehr große Archive (ZIP64) werden nicht gelesen."));
    if (anzahl > grenzen.Eintraege)
        Fehler(name, QStringLiteral("es enthält mehr als %1 Dateien.").arg(grenzen.Eintraege));
    if (vzAnfang + vzGroesse > ende)
        Fehler(name, QStringLiteral("das Verzeichnis des Archivs ist beschädigt."));

    QList<TZipEintrag> dateien;
    qint64 summe = 0;
    qint64 pos = vzAnfang;
    for (int n = 0; n < anzahl; ++n) {
        // 46 is the fixed size of a central directory entry.
        if (pos + 46 > ende || U32(archiv, pos) != 0x02014b50)
            Fehler(name, QStringLiteral("das Verzeichnis des Archivs ist beschädigt."));
        const quint16 flags = U16(archiv, pos + 8);
        const quint16 methode = U16(archiv, pos + 10);
        const quint32 crc = U32(archiv, pos + 16);
        const qint64 gepackt = U32(archiv, pos + 20);
        const qint64 entpackt = U32(archiv, pos + 24);
        const int nameLaenge = U16(archiv, pos + 28);
        const int extraLaenge = U16(archiv, pos + 30);
        const int kommentarLaenge = U16(archiv, pos + 32);
        const qint64 kopf = U32(archiv, pos + 42);
        if (pos + 46 + nameLaenge > ende)
            Fehler(name, QStringLiteral("das Verzeichnis des Archivs ist beschädigt."));
        TZipEintrag e;
        const QByteArray rohName = archiv.mid(pos + 46, nameLaenge);
        // Bit 11: the name is UTF-8; otherwise the old DOS code page, of
        // which only the ASCII part matters for display.
        e.Name = (flags & 0x800) ? QString::fromUtf8(rohName) : QString::fromLatin1(rohName);
        // Advances before the folder skip below, so folder entries are stepped over as well.
        pos += 46 + nameLaenge + extraLaenge + kommentarLaenge;
        if (e.Name.endsWith(QLatin1Char('/')))
            continue;
        if (flags & 0x1)
            Fehler(name, QStringLiteral("die Datei \"%1\" ist verschlüsselt.").arg(e.Name));
        if (gepackt == 0xFFFFFFFF || entpackt == 0xFFFFFFFF)
            Fehler(name, QStringLiteral("sehr große Archive (ZIP64) werden nicht gelesen."));
        if (entpackt > grenzen.Eintrag)
            Fehler(name, QStringLiteral("die Datei \"%1\" ist entpackt größer als %2 MB.")
                             .arg(e.Name)
                             .arg(grenzen.Eintrag / (1024 * 1024)));
        summe += entpackt;
        if (summe > grenzen.Summe)
            Fehler(name, QStringLiteral("die Dateien sind entpackt zusammen größer als %1 MB.")
                             .arg(grenzen.Summe / (1024 * 1024)));
        // Only files over 1 MB are judged by ratio. For example, 2 MB unpacked from 10 KB is more
        // than 10240 * 200 = 2,048,000 bytes, so it is refused.
        if (entpackt > 1024 * 1024 && entpackt > gepackt * grenzen.Verhaeltnis)
            Fehler(name, QStringLiteral("die Datei \"%1\" ist ungewöhnlich stark gepackt.").arg(e.Name));
        if (kopf + 30 > ende || U32(archiv, kopf) != 0x04034b50)
            Fehler(name, QStringLiteral("die Datei \"%1\" ist beschädigt.").arg(e.Name));
        // The local header has 30 fixed bytes, then its own name and extra field, whose lengths
        // can differ from the directory's.
        const qint64 daten = kopf + 30 + U16(archiv, kopf + 26) + U16(archiv, kopf + 28);
        if (daten + gepackt > ende)
            Fehler(name, QStringLiteral("die Datei \"%1\" ist beschädigt.").arg(e.Name));
        if (methode == 0) {
            if (gepackt != entpackt)
                Fehler(name, QStringLiteral("die Datei \"%1\" ist beschädigt.").arg(e.Name));
            e.Daten = archiv.mid(daten, gepackt);
        } else if (methode == 8) {
            // The declared size is the limit: data that unpacks to more is
            // refused, whatever the directory claims.
            if (!Entpacken(archiv.constData() + daten, gepackt, entpackt, e.Daten) || e.Daten.size() != entpackt)
                Fehler(name, QStringLiteral("die Datei \"%1\" ist beschädigt.").arg(e.Name));
        } else {
            Fehler(name, QStringLiteral("die Datei \"%1\" ist mit einem unbekannten Verfahren gepackt.").arg(e.Name));
        }
        // The CRC covers the unpacked bytes and is compared with the value from the directory.
        if (crc32(0L, reinterpret_cast<const Bytef*>(e.Daten.constData()), uInt(e.Daten.size())) != crc)
            Fehler(name, QStringLiteral("die Prüfsumme der Datei \"%1\" stimmt nicht.").arg(e.Name));
        dateien << e;
    }
    return dateien;
}

} // namespace zb
