/*
 * Walks one statement's result forward, straight from the SQLite engine, on a statement borrowed
 * from the SqliteDb connection. The statement goes back to the connection with the same cached
 * flag when the reader ends. The constructor already takes the first step, so the first Next()
 * only reports that row and each later call steps again. Column accessors answer only while the
 * reader is on a row and give NULL, 0 or empty otherwise. Text comes back decoded from
 * Windows-1252.
 */
#include "core/store/RowReader.h"

#include "core/store/Cp1252.h"

#include <sqlite3.h>

namespace zb {

TRowReader::TRowReader(SqliteDb& db, const QString& sql, const SqlParams& params)
    : FDb(db), FSql(sql)
{
    FStmt = FDb.ReaderStatement(sql, params, FCached);
    if (!FStmt) { // empty statement: no rows
        FStep = SQLITE_DONE;
        return;
    }
    // The first step comes before the columns are counted: a reused
    // statement whose tables changed since it was prepared is compiled anew
    // by it.
    FStep = sqlite3_step(FStmt);
    if (FStep != SQLITE_ROW && FStep != SQLITE_DONE) {
        const int rc = FStep;
        // A constructor that throws runs no destructor, so the statement is released here and
        // nulled before the error goes on.
        try {
            FDb.ThrowLastError(rc, FSql);
        } catch (...) {
            FDb.ReleaseReaderStatement(FStmt, FCached);
            FStmt = nullptr;
            throw;
        }
    }
    FColumns = sqlite3_column_count(FStmt);
}

TRowReader::~TRowReader()
{
    FDb.ReleaseReaderStatement(FStmt, FCached);
}

bool TRowReader::Next()
{
    // After SQLITE_DONE no further step is taken, so calls past the end keep returning false.
    if (!FStarted) {
        FStarted = true;
    } else if (FStep == SQLITE_ROW) {
        FStep = sqlite3_step(FStmt);
        if (FStep != SQLITE_ROW && FStep != SQLITE_DONE) {
            // Cleared before throwing so that the accessors read NULL afterwards instead of a
            // stale row.
            FOnRow = false;
            FDb.ThrowLastError(FStep, FSql);
        }
    }
    FOnRow = FStep == SQLITE_ROW;
    return FOnRow;
}

int TRowReader::ColumnIndex(const QString& name) const
{
    for (int c = 0; c < FColumns; ++c) {
        // Each call scans all columns, so look the positions up once before the row loop.
        const char* column = sqlite3_column_name(FStmt, c);
        if (column && DecodeCp1252(column, int(qstrlen(column))).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

bool TRowReader::IsNull(int column) const
{
    return !Valid(column) || sqlite3_column_type(FStmt, column) == SQLITE_NULL;
}

qint64 TRowReader::Int64(int column) const
{
    return Valid(column) ? qint64(sqlite3_column_int64(FStmt, column)) : 0;
}

QByteArrayView TRowReader::Bytes(int column) const
{
    if (!Valid(column))
        return {};
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, column));
    if (!data)
        return {};
    return QByteArrayView(data, sqlite3_column_bytes(FStmt, column));
}

QString TRowReader::Text(int column) const
{
    // The engine gives no text for NULL: one call less than asking first.
    const QByteArrayView bytes = Bytes(column);
    if (bytes.isNull())
        return QString();
    return DecodeCp1252(bytes.data(), int(bytes.size()));
}

} // namespace zb
