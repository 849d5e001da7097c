/*
 * Works out a book's folder below the documents root, and moves a booking's document path between
 * its stored form and a native path. It also reads and writes tab_buchungen.Dokument through
 * Store(). BuchOrdner and BuchOrdnerBelegtVon both go through BuchOrdnerName, so a name that gives
 * no folder also clashes with no book. DokumentSpeicherform makes the "\"-joined form, and
 * DokumentPfad turns it back, refusing anything that leaves the book folder. SetzeDokument and
 * EntferneDokument share one write that checks the key, the length and the table before the
 * update.
 */
#include "core/documents/BuchungDokument.h"

#include "core/store/StoreError.h"

#include "core/documents/DateiHelfer.h"
#include "core/store/SqliteDb.h"

#include <QRegularExpression>
#include <QStringList>


namespace zb {

namespace {

// The length limit is counted in QString characters.
const int kMaxDokument = 255;

// Writes the booking's Dokument; the headline names what was not done.
void writeDokument(const QString& buchungId, const QString& path, const QString& headline)
{
    // The key, the length and the table are all checked before the transaction opens, so a refused
    // call changes nothing.
    if (buchungId.isEmpty())
        throw EStoreError(TStoreFault::EmptyKey, headline);
    if (path.size() > kMaxDokument)
        throw EStoreError(TStoreFault::Invalid,
                          headline + QStringLiteral("\n\nDer Pfad des Dokuments ist zu lang (höchstens %1 Zeichen).")
                                         .arg(kMaxDokument));
    if (!Store().TableExists(QStringLiteral("tab_buchungen")))
        throw EStoreError(TStoreFault::Other, headline);
    TTransaction t(Store());
    const int changed = Store().Exec(SqlLines({QStringLiteral("UPDATE tab_buchungen"),
                                               QStringLiteral("SET Dokument=:Dokument"),
                                               QStringLiteral("WHERE Buchung_ID=:Buchung_ID")}),
                                     {{QStringLiteral("Dokument"), path}, {QStringLiteral("Buchung_ID"), buchungId}});
    t.Commit();
    // Zero changed rows means no booking has this key. Since nothing was updated, the commit above
    // left the table as it was.
    if (changed == 0)
        throw EStoreError(TStoreFault::Other, headline);
}

} // namespace

QString BuchOrdnerName(const QString& bezeichnung)
{
    QString name = bezeichnung;
    // Example: "Verein . " is cut back to "Verein". ". " is cut to nothing, fails
    // IsValidEntryName, and so gives an empty result.
    while (!name.isEmpty() && (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))))
        name.chop(1);
    return IsValidEntryName(name) ? name : QString();
}

QString BuchOrdner(const QString& documentsRoot, const QString& bezeichnung)
{
    const QString name = BuchOrdnerName(bezeichnung);
    if (documentsRoot.isEmpty() || name.isEmpty())
        return QString();
    QString root = documentsRoot;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    // The folder ends in "/", so callers can append a stored document path directly.
    return root + name + QLatin1Char('/');
}

QString BuchOrdnerBelegtVon(const QString& buchId, const QString& bezeichnung)
{
    const QString name = BuchOrdnerName(bezeichnung);
    if (name.isEmpty() || !Store().TableExists(QStringLiteral("tab_buecher")))
        return QString();
    const QueryResult r = Store().Query(QStringLiteral("SELECT Buch_ID, Bezeichnung FROM tab_buecher"));
    // Books are compared by their folder names, not their stored names. So "Verein." and "verein"
    // clash, since both become the folder Verein apart from letter case.
    for (int i = 0; i < r.RecordCount(); ++i) {
        // With an empty buchId no row is skipped, so a new book is checked against every book.
        if (!buchId.isEmpty() && r.Field(i, QStringLiteral("Buch_ID")) == buchId)
            continue;
        const QString other = r.Field(i, QStringLiteral("Bezeichnung"));
        if (BuchOrdnerName(other).compare(name, Qt::CaseInsensitive) == 0)
            return other;
    }
    return QString();
}

QString DokumentSpeicherform(const QString& relativePath)
{
    // Empty names are dropped: "a//b/" and "/a/b" both become "a\b".
    const QStringList parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    // DokumentPfad splits at both "\" and "/". A name holding its own "\" would therefore be read
    // back as two names.
    for (const QString& p : parts)
        if (p.contains(QLatin1Char('\\')) || p == QLatin1String(".") || p == QLatin1String(".."))
            return QString();
    return parts.join(QLatin1Char('\\'));
}

QString DokumentPfad(const QString& bookFolder, const QString& stored)
{
    if (bookFolder.isEmpty() || stored.trimmed().isEmpty())
        return QString();
    // A leading separator marks an absolute path. Such a path is refused rather than put below the
    // book folder.
    if (stored.startsWith(QLatin1Char('/')) || stored.startsWith(QLatin1Char('\\')))
        return QString();
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    // Example: "Belege\2010\r.pdf" below "/docs/Verein" becomes "/docs/Verein/Belege/2010/r.pdf".
    const QStringList parts = stored.split(separators, Qt::SkipEmptyParts);
    // A colon is an ordinary character of a file name here; only a drive
    // ("C:" as the first name) would lead elsewhere.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:$"));
    if (!parts.isEmpty() && drive.match(parts.first()).hasMatch())
        return QString();
    // A ".." is refused anywhere in the path, even where it would stay inside the folder, as in
    // "a\..\b".
    for (const QString& p : parts)
        if (p == QLatin1String(".") || p == QLatin1String(".."))
            return QString();
    QString folder = bookFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + parts.join(QLatin1Char('/'));
}

QString LeseDokument(const QString& buchungId)
{
    if (buchungId.isEmpty() || !Store().TableExists(QStringLiteral("tab_buchungen")))
        return QString();
    const QueryResult r = Store().Query(SqlLines({QStringLiteral("SELECT Dokument FROM tab_buchungen"),
                                                  QStringLiteral("WHERE Buchung_ID=:Buchung_ID")}),
                                        {{QStringLiteral("Buchung_ID"), buchungId}});
    // An empty result means no booking has this key; otherwise the first row's Dokument is
    // returned.
    return r.IsEmpty() ? QString() : r.Field(0, QStringLiteral("Dokument"));
}

void SetzeDokument(const QString& buchungId, const QString& path)
{
    writeDokument(buchungId, path, QStringLiteral("Das Dokument konnte nicht zugewiesen werden!"));
}

void EntferneDokument(const QString& buchungId)
{
    // An empty path passes the length check, so clearing goes through the same checks and update
    // as SetzeDokument.
    writeDokument(buchungId, QString(QLatin1String("")), QStringLiteral("Die Zuweisung konnte nicht entfernt werden!"));
}

} // namespace zb
