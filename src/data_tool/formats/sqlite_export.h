// The catalogue as an SQLite database: one table, `programs`, a column a field and the
// record's place in the data file.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "store/program_info.h"

namespace data_tool {

// Writes a new database to `path` as BuiltFile puts files in place, only once the database
// is complete. A failure names `path`, and a file there is then as it was.
base::Result<void> ExportSqlite(const std::vector<store::program_info>& records,
                                const std::string& path);

}  // namespace data_tool
