// The catalogue as an SQLite database: one table, `programs`, a column a field and the
// record's place in the data file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/program_info.h"

namespace data_tool {

// Writes a new database to `path` as BuiltFile puts files in place, only once the database
// is complete. Answers why it failed, if it did; a file at `path` is then as it was.
std::optional<std::string> ExportSqlite(const std::vector<store::program_info>& records,
                                        const std::string& path);

}  // namespace data_tool
