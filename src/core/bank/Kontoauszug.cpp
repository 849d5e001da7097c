/*
 * Reads bank statement bytes from a file or from memory and hands them to the camt.053 or the
 * MT940 reader, chosen by the content. LeseKontoauszugDatei checks the path (present, not a
 * folder, a regular file, within the size limit) before and after reading. LeseKontoauszugDaten
 * then reads a ZIP archive as one statement per contained file, or the data itself as one
 * statement. Every refusal goes through Fehler as an EStoreError naming the file.
 */
#include "core/bank/Kontoauszug.h"

#include "core/bank/Camt053.h"
#include "core/bank/Mt940.h"
#include "core/bank/ZipArchiv.h"
#include "core/store/StoreError.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace zb {

namespace {

[[noreturn]] void Fehler(const QString& name, const QString& grund, const QString& detail = QString())
{
    throw EStoreError(TStoreFault::Other,
                      QStringLiteral("Der Kontoauszug \"%1\" kann nicht gelesen werden: %2").arg(name, grund), detail);
}

TKontoauszug EinAuszug(const QByteArray& daten, const QString& anzeigeName);

// The name of a file inside an archive as it is shown: its last part, no
// control characters. It names the file in messages and nothing else.
QString EintragAnzeige(QString name)
{
    // Keeps what follows the last slash ("Ordner/Mai.sta" gives "Mai.sta"; without a slash
    // lastIndexOf gives -1 and the whole name stays), at most 120 characters.
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return name.left(120);
}

} // namespace

QList<TKontoauszug> LeseKontoauszugDaten(const QByteArray& daten, const QString& anzeigeName)
{
    if (!IstZipArchiv(daten))
        return {EinAuszug(daten, anzeigeName)};
    QList<TKontoauszug> auszuege;
    for (const TZipEintrag& e : LeseZipArchiv(daten, anzeigeName))
        auszuege << EinAuszug(e.Daten, anzeigeName + QStringLiteral(": ") + EintragAnzeige(e.Name));
    // An archive without files is refused rather than giving no statements.
    if (auszuege.isEmpty())
        Fehler(anzeigeName, QStringLiteral("das Archiv enthält keine Datei."));
    return auszuege;
}

namespace {

TKontoauszug EinAuszug(const QByteArray& daten, const QString& anzeigeName)
{
    // Skips a UTF-8 byte order mark and leading blanks; data of nothing else counts as empty. Then
    // a leading '<' means XML.
    qsizetype i = 0;
    if (daten.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < daten.size() && (daten.at(i) == ' ' || daten.at(i) == '\t' || daten.at(i) == '\r' || daten.at(i) == '\n'))
        ++i;
    if (i == daten.size())
        Fehler(anzeigeName, QStringLiteral("die Datei ist leer."));
    if (daten.at(i) == '<')
        return LeseCamt053(daten, anzeigeName);
    // MT940 is recognised by its tags: :20: with :61: for entries, or :20: with :25: for a
    // statement without any.
    if (daten.indexOf(":20:") >= 0 && daten.indexOf(":61:") >= 0)
        return LeseMt940(daten, anzeigeName);
    if (daten.indexOf(":20:") >= 0 && daten.indexOf(":25:") >= 0) {
        // A statement of a month without any entry.
        return LeseMt940(daten, anzeigeName);
    }
    Fehler(anzeigeName, QStringLiteral("das Format wurde nicht erkannt. Gelesen werden Kontoauszüge im Format "
                                       "camt.053 (XML) und MT940."));
}

} // namespace

QList<TKontoauszug> LeseKontoauszugDatei(const QString& pfad)
{
    const QFileInfo info(pfad);
    const QString name = info.fileName();
    if (!info.exists())
        Fehler(name, QStringLiteral("die Datei ist nicht vorhanden."));
    if (info.isDir())
        Fehler(name, QStringLiteral("das ist ein Ordner, keine Datei."));
    std::error_code ec;
    // Refuses devices, pipes and the like; with the error_code overload a failing check returns
    // false instead of throwing, so the file is refused.
    if (!std::filesystem::is_regular_file(std::filesystem::path(pfad.toStdU16String()), ec))
        Fehler(name, QStringLiteral("das ist keine gewöhnliche Datei."));
    if (info.size() > kKontoauszugHoechstgroesse)
        Fehler(name, QStringLiteral("die Datei ist größer als %1 MB.").arg(kKontoauszugHoechstgroesse / (1024 * 1024)));
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        Fehler(name, QStringLiteral("die Datei kann nicht geöffnet werden."), f.errorString());
    // Read at most one byte past the limit: the file may have grown since.
    const QByteArray daten = f.read(kKontoauszugHoechstgroesse + 1);
    if (daten.size() > kKontoauszugHoechstgroesse)
        Fehler(name, QStringLiteral("die Datei ist größer als %1 MB.").arg(kKontoauszugHoechstgroesse / (1024 * 1024)));
    return LeseKontoauszugDaten(daten, name);
}

} // namespace zb
