#pragma once

#include <QString>

namespace zb {

// Creates every missing table and answers true; when one could not be
// created, throws EStoreError whose text lists the failed tables (the
// engine's first reason as detail); the others are created all the same.
bool CreateTables();
// Makes sure the column exists; false when the table does not exist.
// A failing ALTER TABLE throws EDatabaseError.
bool AddColumn(const QString& table, const QString& column, const QString& type);
// The column upgrade of later versions, in order, and the tables of the
// tax assignment (with their defaults). Throws on failure.
void UpgradeColumns();
// Indexes later queries rely on (CREATE INDEX IF NOT EXISTS).
void CreateIndexes();
// The CREATE TABLE statement of one of the six tables (empty for others).
QString CreateTableStatement(const QString& table);

} // namespace zb
