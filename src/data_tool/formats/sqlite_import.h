// Reading the catalogue back from an SQLite database: table `programs`, a column a field,
// in the order of its `position` column (of the rowid when it has none).
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "data_tool/imported_table.h"

namespace data_tool {

// Whether `start` (a file's first bytes) is the start of an SQLite database.
bool LooksLikeSqlite(std::string_view start);

// Reads the database at `path`, which is never changed, into `rows` as it goes, refusing one
// that holds more than `bounds`.
base::Result<void> ReadSqliteFile(const std::string& path, TableBounds bounds, TableRows& rows);

// The same for a database held in memory, kept whole.
base::Result<ImportedTable> ReadSqliteBytes(std::string_view bytes, TableBounds bounds = {});

}  // namespace data_tool
