// What the readers of whole-file formats (an SQLite database, a spreadsheet) hand to import:
// a header naming the fields and the rows under it, as text, each with the place it came
// from for messages. A reader hands them on as it reads them (TableRows), so an import holds
// one row at a time; its result says why the file could not be read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/result.h"

namespace data_tool {

struct ImportedRow {
  std::string where;  // "row 4 (record 3)"
  std::vector<std::string> values;
};

struct ImportedTable {
  std::vector<std::string> header;
  std::vector<ImportedRow> rows;
};

// Where a reader hands a table as it reads it: the header once, then every row in order. A
// failure either answers stops the reading; the reader then answers a failure too.
class TableRows {
 public:
  virtual base::Result<void> Header(std::vector<std::string> header) = 0;
  virtual base::Result<void> Row(ImportedRow row) = 0;

 protected:
  ~TableRows() = default;
};

// The whole table kept, for a caller that looks at all of it at once.
class KeptTable final : public TableRows {
 public:
  base::Result<void> Header(std::vector<std::string> header) override {
    table.header = std::move(header);
    return base::Ok();
  }
  base::Result<void> Row(ImportedRow row) override {
    table.rows.push_back(std::move(row));
    return base::Ok();
  }

  ImportedTable table;
};

// The most rows a reader takes from one file; a catalogue of more fits no spreadsheet, and
// the bound keeps a crafted file from asking for unbounded memory.
inline constexpr std::size_t kMostImportedRows = 16'000'000;

// The memory one sheet's table would take if it were kept: its cells' text, with what each
// cell and each row costs to keep. A sheet repeats rows and cells by a count and shares strings
// between cells, so a file of a few hundred bytes can stand for terabytes; the bound refuses such a
// file as the rows arrive, before their copies are made, and the whole import of one stays
// within 64 MB. 48 MiB is a hundred thousand full records; a larger file may take more, in
// proportion to its own size (a sheet or a database keeps each record in fewer bytes than
// its table takes here, but never in 32 times fewer unless it repeats or shares), so the
// tool's own export of a catalogue of millions still comes back in.
inline constexpr std::size_t kMostTableBytes = std::size_t{48} << 20;
inline constexpr std::size_t kTableBytesPerFileByte = 32;

// The memory bound for the table of a file of `file_bytes`.
constexpr std::size_t MostTableBytesFor(std::uintmax_t file_bytes) {
  const std::uintmax_t scaled = file_bytes * kTableBytesPerFileByte;
  const std::uintmax_t most = std::numeric_limits<std::size_t>::max() / 2;
  return static_cast<std::size_t>(
      std::max<std::uintmax_t>(kMostTableBytes, std::min(scaled, most)));
}

// What keeping a value and a row takes besides the value's text: the string that holds it,
// and a row's place ("row 4 (record 3)") and list of values.
inline constexpr std::size_t kKeptValueBytes = sizeof(std::string);
inline constexpr std::size_t kKeptRowBytes = sizeof(ImportedRow) + 32;

// What a reader keeps from one file: the records (the rows under the header) and bytes.
struct TableBounds {
  std::size_t records = kMostImportedRows;
  std::size_t bytes = kMostTableBytes;
};

}  // namespace data_tool
