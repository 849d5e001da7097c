#pragma once
// The one error type of the core.
//
// The error rule of the program: a core operation either succeeds or throws
// zb::EStoreError, which carries the German sentence the user reads (Text),
// the engine's or the system's own text as a detail (Detail, may be empty)
// and a fault kind (Fault) for the cases a caller must tell apart. The core
// never shows a box and holds no presenter: it has no knowledge of windows.
// The GUI catches the error where the user's action started and shows it
// through the message presenter (gui: ShowStoreError), keeping the user's
// input; the command line prints Text and Detail on stderr and ends with its
// failure code. What still escapes a slot is caught by the GUI's last line of
// defence (TApplication::notify), shown the same way, and the program goes
// on. Questions the start-up needs (password, protection, network share)
// are asked through zb::SessionUi.

#include <QString>
#include <QStringList>
#include <stdexcept>


namespace zb {

// What went wrong, as far as the program needs to tell cases apart.
enum class TStoreFault {
    Other,          // any other failure; the text is shown as it is
    DiskFull,       // the engine could not grow the file
    ReadOnly,       // the file or its folder cannot be written
    Locked,         // another program holds a lock on the file
    NotADatabase,   // the file is no database or it is damaged
    Unencodable,    // a text holds a character the file cannot keep
    EmptyKey,       // a delete without a key
    NoKey,          // no new record key could be made
    LimitReached,   // a count limit of the program (e.g. ten books)
    IoError,        // the engine could not read or write the file
    Invalid,        // the user's input breaks a rule; the text names the field
    FileError,      // a file outside the store cannot be read or written
};

class EStoreError : public std::runtime_error {
public:
    // Error raised with a message and, optionally, the engine's result code:
    // for the codes of disk full, read-only, locked and not-a-database the
    // message is taken as the engine's text and a German sentence is put in
    // front; every other message is shown as it is.
    EStoreError(const QString& message, int code = 0, const QString& sql = QString(),
                const QString& className = QStringLiteral("EDatabaseError"));
    // Error of the program itself with its German text.
    EStoreError(TStoreFault fault, const QString& text, const QString& detail = QString());

    TStoreFault Fault() const { return FFault; }
    // The German sentence alone.
    QString Text() const { return FText; }
    // The engine's text; empty when the program raised the error itself.
    QString Detail() const { return FDetail; }
    // Text, and below it the detail line when there is a detail: "Meldung
    // der Datenbank: " and the engine's text, or for a file error the
    // system's text on the next line.
    QString FullText() const;
    int Code() const { return FCode; }
    QString Sql() const { return FSql; }
    QString ClassName() const { return FClassName; }
    // True when the error is a notice (information box) rather than a failure.
    bool IsNotice() const { return FFault == TStoreFault::LimitReached; }

    // Accessors kept for the callers written before the German texts:
    // message() is what the program shows (FullText()).
    QString message() const { return FullText(); }
    QString sql() const { return FSql; }
    int code() const { return FCode; }
    QString className() const { return FClassName; }

private:
    TStoreFault FFault = TStoreFault::Other;
    QString FText;
    QString FDetail;
    QString FSql;
    int FCode = 0;
    QString FClassName;
};

// The fault an engine result code (primary or extended) stands for.
TStoreFault StoreFaultOfCode(int code);
// The German sentence shown for an engine fault; empty for Other and for
// the faults the program raises with a text of its own.
QString StoreFaultText(TStoreFault fault);

// The text of refused input: "Folgende Angaben fehlen oder sind
// unvollständig:", an empty line, then each problem followed by lineEnd.
QString IncompleteInputText(const QStringList& problems, const QString& lineEnd = QStringLiteral("\r\n"));


// The name the store used before the error type moved into the namespace.
using EDatabaseError = zb::EStoreError;

} // namespace zb
