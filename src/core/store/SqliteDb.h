#pragma once
// Thin wrapper around the sqlite3 C API: one connection, prepared statements
// with bound values, results read completely into memory and addressed by
// column name without regard to case.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>
#include <vector>

struct sqlite3;

// Error of a statement or of the connection. className() is what the
// start-up message shows in front of the message.
class EDatabaseError : public std::runtime_error {
public:
    EDatabaseError(const QString& message, int code = 0, const QString& sql = QString(),
                   const QString& className = QStringLiteral("EDatabaseError"));
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    int code() const { return m_code; }
    QString className() const { return m_className; }

private:
    QString m_message;
    QString m_sql;
    int m_code;
    QString m_className;
};

// Named parameters: the name matches ":Name" in the statement text and is
// the field named in messages (e.g. when a text cannot be stored).
using SqlParams = QList<QPair<QString, QVariant>>;

class QueryResult {
public:
    enum class Kind { Text, Integer, Float, Blob };

    int RecordCount() const { return int(m_rows.size()); }
    bool IsEmpty() const { return m_rows.empty(); }
    bool Eof() const { return m_cursor >= int(m_rows.size()); }
    void First() { m_cursor = 0; }
    void Next() { ++m_cursor; }
    int Cursor() const { return m_cursor; }
    void SetCursor(int row) { m_cursor = row; }

    // Field of the current row as text (NULL gives empty text, integers
    // their digits, floats with the decimal comma). Unknown column: empty.
    QString FieldByName(const QString& column) const;
    QString Field(int row, const QString& column) const;
    bool IsNull(int row, const QString& column) const;
    bool HasColumn(const QString& column) const;
    QStringList ColumnNames() const { return m_columns; }

private:
    friend class SqliteDb;
    int columnIndex(const QString& column) const;
    QStringList m_columns;
    QHash<QString, int> m_index;      // lower-case name -> position
    std::vector<Kind> m_kinds;
    std::vector<std::vector<QVariant>> m_rows;
    int m_cursor = 0;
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
    bool IsOpen() const { return m_db != nullptr; }
    QString FileName() const { return m_path; }

    QueryResult Query(const QString& sql, const SqlParams& params = {});
    // Runs a statement; returns the number of changed rows.
    int Exec(const QString& sql, const SqlParams& params = {});

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_inTransaction; }

    // Case-insensitive look-up among the tables of the database.
    bool TableExists(const QString& table);

private:
    struct Stmt;
    sqlite3* m_db = nullptr;
    QString m_path;
    bool m_inTransaction = false;
};

// The one store connection of the process.
SqliteDb& Store();

// Joins statement lines with CR LF, the form every statement is built in.
QString SqlLines(const QStringList& lines);

// Runs fn inside a transaction on the store; commits, or rolls back and
// rethrows when fn throws.
template <typename Fn>
void RunInTransaction(Fn&& fn)
{
    SqliteDb& db = Store();
    db.StartTransaction();
    try {
        fn(db);
        db.Commit();
    } catch (...) {
        db.Rollback();
        throw;
    }
}
