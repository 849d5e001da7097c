#pragma once
// Reads the rows of one statement one at a time straight from the engine,
// without copying the result: typed access by column position, the column
// positions looked up once by name. For lists of thousands of rows, where a
// QueryResult would hold one QVariant per cell.
//
//   zb::TRowReader rows(Store(), sql, params);
//   const int text = rows.ColumnIndex(QStringLiteral("Buchungstext"));
//   while (rows.Next())
//       use(rows.Text(text));

#include "core/store/SqliteDb.h"

#include <QByteArrayView>
#include <QString>

namespace zb {

class TRowReader {
public:
    // Prepares (or takes from the connection's cache) the statement, binds
    // the values and runs it up to the first row. Throws EDatabaseError as
    // SqliteDb::Query does. While the reader lives, other calls with the same
    // statement text get a statement of their own.
    TRowReader(SqliteDb& db, const QString& sql, const SqlParams& params = {});
    ~TRowReader();
    TRowReader(const TRowReader&) = delete;
    TRowReader& operator=(const TRowReader&) = delete;

    // Moves to the next row: the first call to the first row. False after
    // the last one. Throws EDatabaseError when the engine fails midway.
    bool Next();

    int ColumnCount() const { return FColumns; }
    // Position of a result column by name without regard to case (the first
    // of equal names); -1 when there is none.
    int ColumnIndex(const QString& name) const;

    // Values of the current row. A position outside the result reads as NULL.
    bool IsNull(int column) const;
    // The engine's integer value (text is read as a number; NULL gives 0).
    qint64 Int64(int column) const;
    // The value as text, decoded from Windows-1252: a null QString for NULL,
    // integers as their digits, real numbers with a decimal point.
    QString Text(int column) const;
    // The stored text as raw Windows-1252 bytes: a null view for NULL, an
    // empty one for empty text; valid until the next call to Next().
    QByteArrayView Bytes(int column) const;

private:
    bool Valid(int column) const { return FOnRow && column >= 0 && column < FColumns; }

    SqliteDb& FDb;
    QString FSql;
    sqlite3_stmt* FStmt = nullptr;
    bool FCached = false;
    int FColumns = 0;
    int FStep = 0;           // result of the last step taken
    bool FStarted = false;   // Next() was called once
    bool FOnRow = false;
};

} // namespace zb
