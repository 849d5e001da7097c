#pragma once
// Thin wrapper around the sqlite3 C API: one connection, prepared statements
// with bound values; Query() reads a result completely into memory, addressed
// by column name without regard to case (long lists are stepped through with
// TRowReader instead, core/store/RowReader.h). Prepared statements are kept per
// statement text and reused (reset, bindings cleared) until the connection
// closes.

#include "core/store/StoreError.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zb {
class TRowReader;

// Named parameters: the name matches ":Name" in the statement text and is
// the field named in messages (e.g. when a text cannot be stored).
using SqlParams = QList<QPair<QString, QVariant>>;

class QueryResult {
public:
    enum class Kind { Text, Integer, Float, Blob };

    int RecordCount() const { return int(FRows.size()); }
    bool IsEmpty() const { return FRows.empty(); }
    bool Eof() const { return FCursor >= int(FRows.size()); }
    void First() { FCursor = 0; }
    void Next() { ++FCursor; }
    int Cursor() const { return FCursor; }
    void SetCursor(int row) { FCursor = row; }

    // Field of the current row as text (NULL gives empty text, integers
    // their digits, floats with the decimal comma). Unknown column: empty.
    QString FieldByName(const QString& column) const;
    QString Field(int row, const QString& column) const;
    bool IsNull(int row, const QString& column) const;

    // Typed reads, never through a locale-formatted text. Each sets *ok
    // (when given) to false for NULL, an unknown column or a value of the
    // wrong form, and then returns 0 or an invalid date.
    //   Int64: an integer value, or a text of decimal digits with a sign.
    //   Cents: an amount stored as text with a decimal point ("119.00",
    //          "1234.5"), or a number value; more than two decimals are
    //          rounded half away from zero.
    //   Date:  a date stored as "yyyy-mm-dd".
    qint64 Int64(int row, const QString& column, bool* ok = nullptr) const;
    qint64 Cents(int row, const QString& column, bool* ok = nullptr) const;
    QDate Date(int row, const QString& column) const;
    qint64 Int64ByName(const QString& column, bool* ok = nullptr) const { return Int64(FCursor, column, ok); }
    qint64 CentsByName(const QString& column, bool* ok = nullptr) const { return Cents(FCursor, column, ok); }
    QDate DateByName(const QString& column) const { return Date(FCursor, column); }
    // The value as the engine handed it over (qint64, double, QString or
    // QByteArray); a null QVariant for NULL or an unknown column.
    QVariant Value(int row, const QString& column) const;
    bool HasColumn(const QString& column) const;
    QStringList ColumnNames() const { return FColumns; }

private:
    friend class SqliteDb;
    int ColumnIndex(const QString& column) const;
    QStringList FColumns;
    QHash<QString, int> FIndex;      // lower-case name -> position
    std::vector<Kind> FKinds;
    std::vector<std::vector<QVariant>> FRows;
    int FCursor = 0;
};

class SqliteDb {
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Opens (and creates when missing) the database file. Throws
    // EDatabaseError when the file cannot be opened or is no database.
    void Open(const QString& path);
    void Close();
    bool IsOpen() const { return FDb != nullptr; }
    QString FileName() const { return FPath; }

    QueryResult Query(const QString& sql, const SqlParams& params = {});
    // Runs a statement; returns the number of changed rows.
    int Exec(const QString& sql, const SqlParams& params = {});

    // The outermost transaction. StartTransaction refuses to start a second
    // one; nested work goes through RunInTransaction, which uses savepoints.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return FDepth > 0; }
    // Number of open levels: 0 none, 1 the transaction, more for savepoints.
    int TransactionDepth() const { return FDepth; }

    // One level of a (possibly nested) transaction: the outermost level is
    // BEGIN IMMEDIATE ... COMMIT, every inner one a SAVEPOINT that is
    // released into the enclosing level or rolled back to its start.
    // BeginLevel returns the new depth, which the two others take to check
    // that levels end in order.
    int BeginLevel();
    void CommitLevel(int level);
    void RollbackLevel(int level) noexcept;

    // Case-insensitive look-up among the tables of the database.
    bool TableExists(const QString& table);

    // Fault injection for tests: from now on every statement whose text
    // contains `part` (without regard to case) fails as if the engine had
    // answered with result code `code` (default: an I/O error). An empty
    // text ends it; closing the connection does not.
    void FailStatementsContaining(const QString& part, int code = 10);

    // Number of prepared statements kept for reuse.
    int CachedStatementCount() const { return int(FStatements.size()); }
    // At most this many are kept; the oldest goes when another comes.
    static constexpr int kStatementCacheSize = 64;

private:
    friend class zb::TRowReader;
    struct Stmt;
    struct CachedStmt;
    sqlite3_stmt* PreparedStatement(const QString& sql, bool& cached);
    void FinalizeStatements();
    // A statement for a row reader, its values bound; it stays the reader's
    // until ReleaseReaderStatement, and no other call resets it meanwhile.
    sqlite3_stmt* ReaderStatement(const QString& sql, const SqlParams& params, bool& cached);
    void ReleaseReaderStatement(sqlite3_stmt* st, bool cached) noexcept;
    bool HeldByReader(sqlite3_stmt* st) const;
    [[noreturn]] void ThrowLastError(int rc, const QString& sql) const;

    sqlite3* FDb = nullptr;
    // Statement text -> prepared statement, and the texts oldest first.
    QHash<QString, sqlite3_stmt*> FStatements;
    QStringList FStatementOrder;
    // Cached statements a row reader is stepping through right now.
    std::vector<sqlite3_stmt*> FReading;
    QString FPath;
    int FDepth = 0;
    QString FFailPart;
    int FFailCode = 0;
};

// The one store connection of the process.
SqliteDb& Store();

// Joins statement lines with CR LF, the form every statement is built in.
QString SqlLines(const QStringList& lines);

// One level of a transaction for the life of the object: committed by
// Commit(), rolled back (to its savepoint when nested) when the object goes
// without a commit.
class TTransaction {
public:
    explicit TTransaction(SqliteDb& db) : FDb(db), FLevel(db.BeginLevel()) {}
    ~TTransaction()
    {
        if (!FDone)
            FDb.RollbackLevel(FLevel);
    }
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;
    void Commit()
    {
        FDb.CommitLevel(FLevel);
        FDone = true;
    }

private:
    SqliteDb& FDb;
    int FLevel;
    bool FDone = false;
};

// Runs fn(db) inside one transaction level on db: commits, or rolls back
// and rethrows when fn throws. Inside another RunInTransaction it becomes a
// savepoint: a failure caught by the outer code undoes only the inner work,
// and everything is written when the outermost level commits.
template <typename Fn>
void RunInTransaction(SqliteDb& db, Fn&& fn)
{
    zb::TTransaction tx(db);
    fn(db);
    tx.Commit();
}

// The same on the store connection.
template <typename Fn>
void RunInTransaction(Fn&& fn)
{
    RunInTransaction(Store(), std::forward<Fn>(fn));
}

} // namespace zb
