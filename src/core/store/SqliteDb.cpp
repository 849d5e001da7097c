/*
 * Wraps one sqlite3 connection. Open checks the file header and runs a probe query.
 * PreparedStatement turns statement text, encoded as CP1252, into handles kept in a bounded cache
 * keyed by that text. Query binds named parameters, steps to the end and copies every row into a
 * QueryResult, whose typed readers then convert the stored values. Row readers borrow cached
 * handles through ReaderStatement and ReleaseReaderStatement, and FReading marks those handles so
 * that eviction and Close leave them for the reader to finalize. Transactions are a depth counter:
 * level 1 is BEGIN IMMEDIATE/COMMIT, deeper levels are named savepoints, and levels must end
 * innermost first.
 */
#include "core/store/SqliteDb.h"

#include "core/NumberText.h"
#include "core/money/Money.h"
#include "core/store/Cp1252.h"
#include "core/store/TextFold.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

namespace zb {

// ---------------------------------------------------------------- results

int QueryResult::ColumnIndex(const QString& column) const
{
    // Folds to lower case to match the FIndex keys, which Query stores lower-cased; an unknown
    // name gives -1, and every reader below treats -1 as a missing value.
    return FIndex.value(column.toLower(), -1);
}

bool QueryResult::HasColumn(const QString& column) const
{
    return ColumnIndex(column) >= 0;
}

bool QueryResult::IsNull(int row, const QString& column) const
{
    const int c = ColumnIndex(column);
    // An unknown column or a row outside 0..RecordCount()-1 counts as NULL, so no caller can index
    // past FRows.
    if (c < 0 || row < 0 || row >= RecordCount())
        return true;
    return FRows[size_t(row)][size_t(c)].isNull();
}

QString QueryResult::Field(int row, const QString& column) const
{
    const int c = ColumnIndex(column);
    if (c < 0 || row < 0 || row >= RecordCount())
        return QString();
    const QVariant& v = FRows[size_t(row)][size_t(c)];
    if (v.isNull())
        return QString();
    // Chooses the text by the stored variant type. For example, the double 1234.5 becomes
    // "1234,5", and 'g' with 15 significant digits keeps 0.1 as "0,1" instead of printing binary
    // noise.
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        // Process number format: decimal comma.
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case QMetaType::QByteArray:
        // Blob bytes are decoded as CP1252 text, the same way Text columns are decoded in Query.
        return DecodeCp1252(v.toByteArray());
    default:
        return v.toString();
    }
}

QString QueryResult::FieldByName(const QString& column) const
{
    return Field(FCursor, column);
}

QVariant QueryResult::Value(int row, const QString& column) const
{
    const int c = ColumnIndex(column);
    if (c < 0 || row < 0 || row >= RecordCount())
        return QVariant();
    return FRows[size_t(row)][size_t(c)];
}

namespace {
// Gives the text of a stored value, decoding blobs as CP1252 like Field does, so that the typed
// readers see a blob holding digits as ordinary text.
QString storedText(const QVariant& v)
{
    return v.typeId() == QMetaType::QByteArray ? DecodeCp1252(v.toByteArray()) : v.toString();
}

// Sets *ok to false when a pointer is given and returns 0, so each rejection in the typed readers
// is a single return.
qint64 failed(bool* ok)
{
    if (ok)
        *ok = false;
    return 0;
}
} // namespace

qint64 QueryResult::Int64(int row, const QString& column, bool* ok) const
{
    const QVariant v = Value(row, column);
    if (v.isNull())
        return failed(ok);
    if (v.typeId() == QMetaType::LongLong) {
        if (ok)
            *ok = true;
        return v.toLongLong();
    }
    // A float is refused even when it is whole, such as 3.0; only integer storage or digit text
    // counts.
    if (v.typeId() == QMetaType::Double)
        return failed(ok);
    // Digits only: toLongLong alone would also take blanks around the number.
    const QString text = storedText(v);
    // "-42" passes and " 42" or "4.2" are refused; a run of digits too long for qint64 still
    // passes here but makes toLongLong fail below.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return failed(ok);
    bool parsed = false;
    const qint64 n = text.toLongLong(&parsed);
    if (!parsed)
        return failed(ok);
    if (ok)
        *ok = true;
    return n;
}

qint64 QueryResult::Cents(int row, const QString& column, bool* ok) const
{
    const QVariant v = Value(row, column);
    if (v.isNull())
        return failed(ok);
    QString text;
    // The integer 119 becomes "119" and the double 119.5 becomes "119.500000", so every form
    // reaches CentsAusSpeicher as text with a decimal point; parsing and rounding are left to that
    // call.
    if (v.typeId() == QMetaType::LongLong)
        text = QString::number(v.toLongLong());
    else if (v.typeId() == QMetaType::Double)
        text = QString::number(v.toDouble(), 'f', 6);
    else
        text = storedText(v).trimmed();
    // The stored form has a decimal point; a comma never belongs there.
    if (text.contains(QLatin1Char(',')))
        return failed(ok);
    qint64 cents = 0;
    // CentsAusSpeicher writes the amount into cents and answers false for text it does not accept;
    // in that case *ok is false and 0 is returned.
    if (!CentsAusSpeicher(QStringView(text), cents))
        return failed(ok);
    if (ok)
        *ok = true;
    return cents;
}

QDate QueryResult::Date(int row, const QString& column) const
{
    const QVariant v = Value(row, column);
    // A number never counts as a date, so only text or blob values that match the pattern are
    // parsed.
    if (v.isNull() || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)
        return QDate();
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QString text = storedText(v);
    if (!form.match(text).hasMatch())
        return QDate();
    // The pattern checks only the shape; a day 30 in February passes it, but fromString then
    // returns an invalid QDate.
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

// ---------------------------------------------------------------- statements

namespace {
// Upper-cases the declared type and cuts it at "(". For example, "numeric(10,2)" becomes NUMERIC
// and maps to Float, "VARCHAR(40)" maps to Text, and any type not listed falls back to Text.
QueryResult::Kind kindOfDeclaredType(const char* decl)
{
    QByteArray t = QByteArray(decl).trimmed().toUpper();
    const int paren = t.indexOf('(');
    if (paren >= 0)
        t = t.left(paren).trimmed();
    if (t == "INTEGER" || t == "BOOLEAN")
        return QueryResult::Kind::Integer;
    if (t == "NUMERIC" || t == "FLOAT" || t == "DOUBLE" || t == "REAL")
        return QueryResult::Kind::Float;
    if (t == "BLOB")
        return QueryResult::Kind::Blob;
    return QueryResult::Kind::Text;
}

// The connection's last error text, which the engine hands over as UTF-8.
QString sqliteMessage(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}
} // namespace

// A statement in use by one call: a cached one is reset and its bindings
// cleared when the call ends (so it holds no read lock and no old values),
// any other one is finalized.
struct SqliteDb::Stmt {
    sqlite3_stmt* handle = nullptr;
    bool cached = false;
    ~Stmt()
    {
        if (!handle)
            return;
        if (cached) {
            sqlite3_reset(handle);
            sqlite3_clear_bindings(handle);
        } else {
            sqlite3_finalize(handle);
        }
    }
};

// Only stores the part and the code. PreparedStatement checks them before its cache lookup, so
// already-cached texts fail as well.
void SqliteDb::FailStatementsContaining(const QString& part, int code)
{
    FFailPart = part;
    FFailCode = code;
}

sqlite3_stmt* SqliteDb::PreparedStatement(const QString& sql, bool& cached)
{
    cached = false;
    // Every path prepares through here, including Query, Exec, ReaderStatement and the transaction
    // statements, so injected faults reach BEGIN and COMMIT too.
    if (!FFailPart.isEmpty() && sql.contains(FFailPart, Qt::CaseInsensitive))
        throw EDatabaseError(QStringLiteral("disk I/O error (injected)"), FFailCode, sql);
    // A cached handle that a row reader is stepping through is not touched; the code falls through
    // and prepares a second, uncached handle for the same text.
    sqlite3_stmt* const known = FStatements.value(sql, nullptr);
    if (known && !HeldByReader(known)) {
        // A statement left running (its caller died between steps) starts
        // again from the top.
        sqlite3_reset(known);
        sqlite3_clear_bindings(known);
        cached = true;
        return known;
    }
    QByteArray text;
    // The statement text is stored as CP1252. A character outside that set gives SQLITE_MISMATCH
    // with class name EEncodingError, which EStoreError turns into the Unencodable fault.
    if (!EncodeCp1252(sql, text))
        throw EDatabaseError(QStringLiteral("Die Anweisung enthält Zeichen, die nicht gespeichert werden können."),
                             SQLITE_MISMATCH, sql, QStringLiteral("EEncodingError"));
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    // The byte length is passed explicitly, and tail is left pointing just past the first
    // statement in the text.
    const int rc = sqlite3_prepare_v2(FDb, text.constData(), int(text.size()), &st, &tail);
    if (rc != SQLITE_OK) {
        // Finalizing a null handle is a no-op, so this line covers both the case where a handle
        // was produced and the case where none was.
        sqlite3_finalize(st);
        throw EDatabaseError(sqliteMessage(FDb), rc, sql);
    }
    // Only a single complete statement is kept: an empty text has no handle,
    // and text after the first statement would be lost on reuse.
    // The cached one of the same text being read, this one is used once.
    const bool single = st && (!tail || QByteArray(tail).trimmed().isEmpty());
    // Returned with cached still false, so the caller's Stmt destructor or ReleaseReaderStatement
    // finalizes it after this one use.
    if (!single || known)
        return st;
    // Eviction is by insertion order, and reuse does not move a text to the back. With 64 texts
    // cached, preparing a 65th drops the one prepared first, even if it was used a moment ago.
    if (FStatementOrder.size() >= kStatementCacheSize) {
        const QString oldest = FStatementOrder.takeFirst();
        // A statement a reader still steps through is finalized by the
        // reader when it is done.
        sqlite3_stmt* const gone = FStatements.take(oldest);
        // A handle evicted while a reader holds it is no longer in FStatements, so
        // ReleaseReaderStatement finalizes it later.
        if (!HeldByReader(gone))
            sqlite3_finalize(gone);
    }
    FStatements.insert(sql, st);
    FStatementOrder.append(sql);
    cached = true;
    return st;
}

void SqliteDb::FinalizeStatements()
{
    // Handles held by readers are skipped here and later finalized by ReleaseReaderStatement,
    // which no longer finds them in the cleared map.
    for (sqlite3_stmt* st : std::as_const(FStatements))
        if (!HeldByReader(st))
            sqlite3_finalize(st);
    FStatements.clear();
    FStatementOrder.clear();
}

SqliteDb::~SqliteDb()
{
    Close();
}

void SqliteDb::Open(const QString& path)
{
    // Closing first means that reopening releases the previous connection, its statements and its
    // transaction depth.
    Close();
    // Recorded before sqlite3_open_v2 because opening with SQLITE_OPEN_CREATE may create the file;
    // the header check and the owner-only permissions both depend on this value.
    const bool existed = QFileInfo::exists(path);
    // The connection belongs to the thread that works with the store (the
    // GUI thread; background work opens connections of its own), so the
    // engine's lock around every call on it is left out: reading a list
    // makes a few calls per cell.
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? sqliteMessage(db) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw EDatabaseError(msg, rc);
    }
    FDb = db;
    FPath = path;
    // With extended codes on, an error carries a code such as an IOERR variant whose low byte is
    // the primary code; StoreFaultOfCode masks it with 0xff.
    sqlite3_extended_result_codes(FDb, 1);
    // Waits up to 2000 ms for another connection's lock before a call fails with SQLITE_BUSY.
    sqlite3_busy_timeout(FDb, 2000);
    // The search folding of stored text (see TextFold.h).
    if (const int frc = zb::RegisterTextFold(FDb); frc != SQLITE_OK) {
        const QString msg = sqliteMessage(FDb);
        Close();
        throw EDatabaseError(msg, frc);
    }
    // 64 MB page cache: a year of bookings stays in memory between keystrokes.
    sqlite3_exec(FDb, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    try {
        // A file that is no database, or a damaged one, must fail here and
        // not later in the middle of a write.
        if (existed) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray head = f.read(100);
                const qint64 size = f.size();
                // Only a file with a full 100-byte header and the format string is checked here;
                // anything else is left to the probe query below.
                if (head.size() == 100 && head.startsWith("SQLite format 3")) {
                    auto be32 = [&](int at) {
                        return (quint32(quint8(head[at])) << 24) | (quint32(quint8(head[at + 1])) << 16)
                            | (quint32(quint8(head[at + 2])) << 8) | quint32(quint8(head[at + 3]));
                    };
                    // The page size is a big-endian 16-bit value at offsets 16 and 17, where the
                    // value 1 stands for 65536.
                    quint32 pageSize = (quint32(quint8(head[16])) << 8) | quint8(head[17]);
                    if (pageSize == 1)
                        pageSize = 65536;
                    const quint32 pages = be32(28);
                    // The page count at offset 28 is trusted only when the counters at 24 and 92
                    // match. For example, 10 pages of 4096 bytes need 40960 bytes, so a file of
                    // 30000 bytes is rejected as corrupt.
                    const bool sizeValid = pages != 0 && be32(24) == be32(92);
                    if (sizeValid && qint64(pages) * pageSize > size)
                        throw EDatabaseError(QStringLiteral("database disk image is malformed (file truncated)"),
                                             SQLITE_CORRUPT);
                }
            }
        }
        // Reading the schema table forces the engine to read the file, so a non-database or
        // damaged file throws while Open is still running.
        Query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    } catch (...) {
        // Any failure closes the connection so that IsOpen stays false and no half-opened handle
        // remains.
        Close();
        throw;
    }
    if (!existed)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void SqliteDb::Close()
{
    // Statements are finalized before the close. sqlite3_close_v2 defers the real close while
    // handles held by readers are still unfinalized.
    FinalizeStatements();
    if (FDb) {
        sqlite3_close_v2(FDb);
        FDb = nullptr;
    }
    // The depth is reset because closing the connection ends any open transaction on the engine
    // side.
    FDepth = 0;
}

namespace {
// Each name must appear as ":Name" in the text; otherwise SQLITE_RANGE is thrown. Placeholders
// missing from the list stay NULL because bindings start cleared. Integer types and bool bind as
// int64 (true becomes 1), byte arrays bind as copied blobs, and every other type binds as CP1252
// text.
void bindParams(sqlite3* db, sqlite3_stmt* stmt, const SqlParams& params, const QString& sql)
{
    for (const auto& [name, value] : params) {
        const QByteArray key = ":" + name.toLatin1();
        const int idx = sqlite3_bind_parameter_index(stmt, key.constData());
        if (idx == 0)
            throw EDatabaseError(QStringLiteral("Unbekannter Parameter \"%1\".").arg(name), SQLITE_RANGE, sql);
        int rc = SQLITE_OK;
        if (value.isNull()) {
            rc = sqlite3_bind_null(stmt, idx);
        } else {
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt, idx, value.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(stmt, idx, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = value.toByteArray();
                rc = sqlite3_bind_blob(stmt, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QString text = value.toString();
                QByteArray bytes;
                if (!EncodeCp1252(text, bytes)) {
                    // The message names the parameter and its first character that CP1252 cannot
                    // hold; nothing has been executed at this point.
                    const QString bad = FirstUnencodableCp1252(text);
                    throw EDatabaseError(
                        QStringLiteral("Das Feld \"%1\" enthält das Zeichen \"%2\", das nicht gespeichert "
                                       "werden kann. Bitte ersetzen Sie es; es wurde nichts gespeichert.")
                            .arg(name, bad),
                        SQLITE_MISMATCH, sql, QStringLiteral("EEncodingError"));
                }
                rc = sqlite3_bind_text(stmt, idx, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            throw EDatabaseError(sqliteMessage(db), rc, sql);
    }
}
} // namespace

QueryResult SqliteDb::Query(const QString& sql, const SqlParams& params)
{
    if (!FDb)
        throw EDatabaseError(QStringLiteral("Keine Verbindung zur Datenbank."), SQLITE_MISUSE, sql);
    Stmt st;
    st.handle = PreparedStatement(sql, st.cached);
    int rc = SQLITE_OK;
    QueryResult result;
    // Text that is empty or only whitespace yields no handle, and the result then has no columns
    // and no rows.
    if (!st.handle) // empty statement
        return result;
    // If binding throws, the Stmt destructor resets a cached handle or finalizes an uncached one.
    bindParams(FDb, st.handle, params, sql);

    // The columns are read after the first step: a reused statement whose
    // tables changed since it was prepared is compiled anew by that step.
    rc = sqlite3_step(st.handle);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw EDatabaseError(sqliteMessage(FDb), rc, sql);
    const int columns = sqlite3_column_count(st.handle);
    // declared marks columns that come from a table column with a declared type; expressions such
    // as COUNT(*) have none and are typed per value.
    std::vector<bool> declared(size_t(columns), false);
    result.FKinds.resize(size_t(columns), QueryResult::Kind::Text);
    for (int c = 0; c < columns; ++c) {
        const QString name = DecodeCp1252(QByteArray(sqlite3_column_name(st.handle, c)));
        result.FColumns << name;
        // When names repeat, as with two "id" columns from a join, the lookup keeps the first
        // position while FColumns still lists both.
        if (!result.FIndex.contains(name.toLower()))
            result.FIndex.insert(name.toLower(), c);
        if (const char* decl = sqlite3_column_decltype(st.handle, c)) {
            declared[size_t(c)] = true;
            result.FKinds[size_t(c)] = kindOfDeclaredType(decl);
        }
    }

    // Continues from the result of the first step, so the row already stepped to is not skipped;
    // NULL cells stay null QVariants.
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st.handle)) {
        std::vector<QVariant> row; row.resize(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            const int storage = sqlite3_column_type(st.handle, c);
            if (storage == SQLITE_NULL)
                continue;
            // Declared columns read by their declared kind; computed ones by
            // the kind of each value.
            QueryResult::Kind kind = result.FKinds[size_t(c)];
            // A declared column is read in its declared kind, so a NUMERIC column yields doubles
            // even for values stored as integers; for example, 119 arrives as 119.0.
            if (!declared[size_t(c)]) {
                kind = storage == SQLITE_INTEGER ? QueryResult::Kind::Integer
                    : storage == SQLITE_FLOAT    ? QueryResult::Kind::Float
                    : storage == SQLITE_BLOB     ? QueryResult::Kind::Blob
                                                 : QueryResult::Kind::Text;
            }
            switch (kind) {
            case QueryResult::Kind::Integer:
                row[size_t(c)] = qint64(sqlite3_column_int64(st.handle, c));
                break;
            case QueryResult::Kind::Float:
                row[size_t(c)] = sqlite3_column_double(st.handle, c);
                break;
            case QueryResult::Kind::Blob: {
                const void* data = sqlite3_column_blob(st.handle, c);
                row[size_t(c)] = QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(st.handle, c));
                break;
            }
            case QueryResult::Kind::Text: {
                const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(st.handle, c));
                row[size_t(c)] = DecodeCp1252(data, sqlite3_column_bytes(st.handle, c));
                break;
            }
            }
        }
        result.FRows.push_back(std::move(row));
    }
    // The loop ends on DONE or on any error code; an error midway discards the rows read so far.
    if (rc != SQLITE_DONE)
        throw EDatabaseError(sqliteMessage(FDb), rc, sql);
    return result;
}

// A linear search, because FReading only holds the readers that are active at the moment.
bool SqliteDb::HeldByReader(sqlite3_stmt* st) const
{
    return std::find(FReading.begin(), FReading.end(), st) != FReading.end();
}

void SqliteDb::ThrowLastError(int rc, const QString& sql) const
{
    throw EDatabaseError(FDb ? sqliteMessage(FDb) : QStringLiteral("Keine Verbindung zur Datenbank."), rc, sql);
}

// Only cached handles are recorded in FReading, since an uncached one belongs to the reader alone
// and nothing else can reset it.
sqlite3_stmt* SqliteDb::ReaderStatement(const QString& sql, const SqlParams& params, bool& cached)
{
    if (!FDb)
        throw EDatabaseError(QStringLiteral("Keine Verbindung zur Datenbank."), SQLITE_MISUSE, sql);
    sqlite3_stmt* st = PreparedStatement(sql, cached);
    if (!st)
        return nullptr;
    if (cached)
        FReading.push_back(st);
    try {
        bindParams(FDb, st, params, sql);
    } catch (...) {
        ReleaseReaderStatement(st, cached);
        throw;
    }
    return st;
}

// Removes the handle's mark first, so that the cache search below decides between reusing the
// handle and finalizing it.
void SqliteDb::ReleaseReaderStatement(sqlite3_stmt* st, bool cached) noexcept
{
    if (!st)
        return;
    if (cached)
        FReading.erase(std::remove(FReading.begin(), FReading.end(), st), FReading.end());
    // Still in the cache: kept for the next use. Left the cache (pushed out
    // or the connection closed) or never in it: finalized.
    bool inCache = false;
    // FStatements is keyed by text, so the handle is searched for by value; a handle that was
    // evicted or cleared by FinalizeStatements is not found.
    if (cached)
        for (sqlite3_stmt* known : std::as_const(FStatements))
            if (known == st) {
                inCache = true;
                break;
            }
    if (inCache) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    } else {
        sqlite3_finalize(st);
    }
}

// Rows a statement returns are read and dropped. sqlite3_changes counts the latest INSERT, UPDATE
// or DELETE, so after other statements it reports that earlier count.
int SqliteDb::Exec(const QString& sql, const SqlParams& params)
{
    Query(sql, params);
    return sqlite3_changes(FDb);
}

// Only allowed at depth 0; the level it opens is 1, the same level Commit and Rollback end.
void SqliteDb::StartTransaction()
{
    if (FDepth > 0)
        throw EDatabaseError(QStringLiteral("Es ist bereits eine Transaktion aktiv."), SQLITE_MISUSE);
    BeginLevel();
}

// CommitLevel(1) throws while savepoints are still open, because their depth is above 1.
void SqliteDb::Commit()
{
    CommitLevel(1);
}

// Ends everything that is open, including all savepoints, and does nothing at depth 0.
void SqliteDb::Rollback()
{
    RollbackLevel(1);
}

namespace {
// The name carries the depth the savepoint creates; for example, the second level is "zb_level_2".
QString savepointName(int level)
{
    return QStringLiteral("zb_level_%1").arg(level);
}
} // namespace

// BEGIN IMMEDIATE takes the write lock at once, so a busy database fails here after the busy
// timeout and not at the first write. FDepth rises only after the statement succeeds.
int SqliteDb::BeginLevel()
{
    if (FDepth == 0) {
        Exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        // The engine may have ended the transaction on its own (some errors
        // roll it back); a savepoint would then start a new one unseen.
        if (FDb && sqlite3_get_autocommit(FDb))
            throw EDatabaseError(QStringLiteral("Die Transaktion wurde von der Datenbank abgebrochen."), SQLITE_ABORT);
        Exec(QStringLiteral("SAVEPOINT ") + savepointName(FDepth + 1));
    }
    return ++FDepth;
}

void SqliteDb::CommitLevel(int level)
{
    // For example, at depth 3, CommitLevel(2) throws because level 3 is still open.
    if (level != FDepth || level < 1)
        throw EDatabaseError(QStringLiteral("Transaktionen wurden nicht in der richtigen Reihenfolge beendet."),
                             SQLITE_MISUSE);
    if (level == 1) {
        Exec(QStringLiteral("COMMIT"));
    } else {
        if (FDb && sqlite3_get_autocommit(FDb))
            throw EDatabaseError(QStringLiteral("Die Transaktion wurde von der Datenbank abgebrochen."), SQLITE_ABORT);
        Exec(QStringLiteral("RELEASE ") + savepointName(level));
    }
    // If COMMIT or RELEASE throws, the depth is unchanged, so the owner's rollback still finds its
    // level open.
    FDepth = level - 1;
}

void SqliteDb::RollbackLevel(int level) noexcept
{
    // A level that is already gone is ignored. This happens when an outer level was rolled back
    // before an inner TTransaction is destroyed.
    if (level < 1 || level > FDepth)
        return;
    // If the engine already ended the transaction, no statement is sent, but the depth still drops
    // below.
    if (FDb && !sqlite3_get_autocommit(FDb)) {
        if (level == 1) {
            sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            // Back to the start of the level, then drop the savepoint; the
            // enclosing levels stay open.
            const QByteArray name = savepointName(level).toLatin1();
            // Rolling back to a savepoint also discards later savepoints, and RELEASE removes the
            // named one, so setting the depth to level - 1 matches the engine.
            sqlite3_exec(FDb, ("ROLLBACK TO " + name).constData(), nullptr, nullptr, nullptr);
            sqlite3_exec(FDb, ("RELEASE " + name).constData(), nullptr, nullptr, nullptr);
        }
    }
    FDepth = level - 1;
}

bool SqliteDb::TableExists(const QString& table)
{
    // The name comparison uses SQLite's lower(), which folds only ASCII letters.
    const QueryResult r = Query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND lower(name)=lower(:Name)"),
        {{QStringLiteral("Name"), table}});
    return r.RecordCount() > 0;
}

SqliteDb& Store()
{
    // Constructed on the first call; its destructor closes the connection when the process ends.
    static SqliteDb db;
    return db;
}

QString SqlLines(const QStringList& lines)
{
    // The result carries no trailing CR LF; an empty list gives empty text.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace zb
