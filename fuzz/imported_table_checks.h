// What holds for every table a reader of a whole-file format answers, whatever its input,
// and the import of the same bytes through the tool: refused with status 1 or read, and
// nothing written (a dry run).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/result.h"
#include "data_tool/imported_table.h"

namespace fuzzing {

// A table read names its columns and holds rows no wider than a sheet; a refusal says why.
void CheckImportedTable(const base::Result<data_tool::ImportedTable>& read);

// Runs `import --dry-run` of the input (as a file named `name`) with --format `format`.
void CheckDryRunImport(const std::uint8_t* data, std::size_t size, const std::string& name,
                       const std::string& format);

}  // namespace fuzzing
