// What the readers of whole-file formats (an SQLite database, a spreadsheet) hand to import:
// a header naming the fields and the rows under it, as text, each with the place it came
// from for messages. A reader answers a base::Result of it, whose failure says why the file
// could not be read.
#pragma once

#include <string>
#include <vector>

namespace data_tool {

struct ImportedRow {
  std::string where;  // "row 4 (record 3)"
  std::vector<std::string> values;
};

struct ImportedTable {
  std::vector<std::string> header;
  std::vector<ImportedRow> rows;
};

// The most rows a reader takes from one file; a catalogue of more fits no spreadsheet, and
// the bound keeps a crafted file from asking for unbounded memory.
inline constexpr std::size_t kMostImportedRows = 16'000'000;

}  // namespace data_tool
