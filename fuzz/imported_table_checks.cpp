// The checks shared by the fuzz targets of the SQLite and spreadsheet readers.
#include "imported_table_checks.h"

#include <sstream>

#include "data_tool/formats/sheet_grid.h"
#include "data_tool/tool.h"
#include "fuzz_session.h"

namespace fuzzing {

void CheckImportedTable(const base::Result<data_tool::ImportedTable>& read) {
  // A failed result holds no table, so this branch must return before `read` is dereferenced
  // below.
  if (!read.ok()) {
    Require(!read.failure().message.empty(), "a refusal says why");
    return;
  }
  const data_tool::ImportedTable& table = *read;
  Require(!table.header.empty(), "a table read names its columns");
  // Exactly kMostImportedRows rows still pass, and so does a table with none, as long as it has a
  // header.
  Require(table.rows.size() <= data_tool::kMostImportedRows, "a table read is bounded");
  for (const data_tool::ImportedRow& row : table.rows) {
    Require(!row.where.empty(), "every row says where it came from");
    // The width is held against the sheet limit, not the header, so a row may have fewer or more
    // values than there are named columns.
    Require(row.values.size() <= data_tool::kMostSheetColumns, "a row is no wider than a sheet");
    // The bound is 1 << 24, or 16,777,216 bytes for each value, whichever reader produced it.
    for (const std::string& value : row.values) {
      // A sheet's cells are bounded by the reader, a database's values by SQLite's limit.
      Require(value.size() <= std::size_t{1} << 24, "a value is bounded");
    }
  }
}

void CheckDryRunImport(const std::uint8_t* data, std::size_t size, const std::string& name,
                       const std::string& format) {
  // The same name is written here and passed to the import below, so a relative one resolves in
  // the current folder both times.
  WriteWholeFile(name, data, size);
  // The input stream is empty, so a read from it meets the end at once instead of waiting.
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  data_tool::Io io{in, out, err, std::nullopt};
  const int status = data_tool::RunDataTool({"import", "--dry-run", "--format", format, name}, io);
  Require(status == data_tool::kExitDone || status == data_tool::kExitUnsound,
          "an import is read or refused, never a usage error");
  Require(status == data_tool::kExitDone || !err.str().empty(), "a refusal says why");
  // This relies on the tool's own message and doesn't look at the files, so rewording "Nothing was
  // written" would make the check fail.
  Require(
      status != data_tool::kExitDone || out.str().find("Nothing was written") != std::string::npos,
      "a dry run writes nothing");
}

}  // namespace fuzzing
