/*
 * Turns engine result codes and program faults into EStoreError values. StoreFaultOfCode sorts a
 * code into a fault, and StoreFaultText supplies a fixed German text for the engine faults. The
 * code constructor uses that fixed text when one exists and keeps the engine's message only as
 * detail; otherwise the message itself is the text. compose joins text and detail for both what()
 * and FullText.
 */
#include "core/store/StoreError.h"

#include <sqlite3.h>


namespace zb {

namespace {
// For example, text "A" and detail "B" give "A\r\n\r\nMeldung der Datenbank: B"; a file error
// gives "A\nB", and an empty detail gives just "A".
QString compose(const QString& text, const QString& detail, TStoreFault fault = TStoreFault::Other)
{
    if (detail.isEmpty())
        return text;
    // A file outside the store: the detail is the system's text and says
    // so itself ("Systemmeldung: ..."), on the line below.
    if (fault == TStoreFault::FileError)
        return text + QLatin1Char('\n') + detail;
    return text + QStringLiteral("\r\n\r\nMeldung der Datenbank: ") + detail;
}

// textFor and detailFor split one engine message. With a fixed text, that text becomes FText and
// the message becomes FDetail; without one, the message is FText and the detail stays empty.
QString textFor(const QString& message, int code)
{
    const QString german = StoreFaultText(StoreFaultOfCode(code));
    return german.isEmpty() ? message : german;
}

QString detailFor(const QString& message, int code)
{
    return StoreFaultText(StoreFaultOfCode(code)).isEmpty() ? QString() : message;
}
} // namespace

TStoreFault StoreFaultOfCode(int code)
{
    // Masks an extended code down to its primary code, so every IOERR variant maps to IoError. The
    // default code 10 of FailStatementsContaining maps there as well.
    switch (code & 0xff) {
    case SQLITE_FULL:
        return TStoreFault::DiskFull;
    case SQLITE_READONLY:
        return TStoreFault::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return TStoreFault::Locked;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return TStoreFault::NotADatabase;
    case SQLITE_IOERR:
        return TStoreFault::IoError;
    default:
        return TStoreFault::Other;
    }
}

QString StoreFaultText(TStoreFault fault)
{
    switch (fault) {
    case TStoreFault::DiskFull:
        return QStringLiteral("Die Daten konnten nicht gespeichert werden, weil der Datenträger voll ist.");
    case TStoreFault::ReadOnly:
        return QStringLiteral("Die Daten konnten nicht gespeichert werden, weil die Datenbank schreibgeschützt ist.");
    case TStoreFault::Locked:
        return QStringLiteral("Die Datenbank wird gerade von einem anderen Programm verwendet und ist gesperrt. "
                              "Bitte versuchen Sie es später noch einmal.");
    case TStoreFault::NotADatabase:
        return QStringLiteral("Die Datei ist keine Datenbank oder sie ist beschädigt.");
    case TStoreFault::IoError:
        return QStringLiteral("Die Datenbank konnte nicht gelesen oder geschrieben werden "
                              "(Fehler beim Zugriff auf den Datenträger).");
    case TStoreFault::Other:
    case TStoreFault::Unencodable:
    case TStoreFault::EmptyKey:
    case TStoreFault::NoKey:
    case TStoreFault::LimitReached:
    case TStoreFault::Invalid:
    case TStoreFault::FileError:
        // Raised by the program with a text of its own: refused input names
        // the field, a file error names the file and the reason.
        return QString();
    }
    return QString();
}

QString IncompleteInputText(const QStringList& problems, const QString& lineEnd)
{
    // Every problem is followed by lineEnd, including the last one.
    QString text = QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\n");
    for (const QString& p : problems)
        text += p + lineEnd;
    return text;
}

// compose runs here with the default fault Other, so the detail always gets the database label. A
// class name of EEncodingError replaces the fault derived from the code, since SQLITE_MISMATCH
// alone would map to Other.
EStoreError::EStoreError(const QString& message, int code, const QString& sql, const QString& className)
    : std::runtime_error(compose(textFor(message, code), detailFor(message, code)).toStdString())
    , FFault(StoreFaultOfCode(code))
    , FText(textFor(message, code))
    , FDetail(detailFor(message, code))
    , FSql(sql)
    , FCode(code)
    , FClassName(className)
{
    if (className == QLatin1String("EEncodingError"))
        FFault = TStoreFault::Unencodable;
}

// The caller's text and detail are used as given. No code is passed, so FCode keeps its default,
// and the class name is always EDatabaseError.
EStoreError::EStoreError(TStoreFault fault, const QString& text, const QString& detail)
    : std::runtime_error(compose(text, detail, fault).toStdString())
    , FFault(fault)
    , FText(text)
    , FDetail(detail)
    , FClassName(QStringLiteral("EDatabaseError"))
{
}

QString EStoreError::FullText() const
{
    return compose(FText, FDetail, FFault);
}

} // namespace zb
