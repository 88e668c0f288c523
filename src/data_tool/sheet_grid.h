// The rows of a spreadsheet's first sheet as its reader finds them, turned into an imported
// table: the first row that holds anything is the header, every later row a record. Rows
// and cells a spreadsheet leaves out or repeats are empty or repeated here, except that
// empty rows and cells at the end (a sheet formats far more than it fills) are not kept.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "data_tool/imported_table.h"

namespace data_tool {

// The rows and columns a sheet of the common spreadsheet programs has.
inline constexpr std::size_t kMostSheetRows = 1 << 20;
inline constexpr std::size_t kMostSheetColumns = 16384;
// A cell's text past this is refused: no field keeps more than a line.
inline constexpr std::size_t kMostCellBytes = 1 << 20;

class SheetGrid {
 public:
  // The row numbered `row` (from 0, never below a row already added), `repeat` times.
  base::Result<void> AddRow(std::size_t row, std::vector<std::string> cells,
                            std::size_t repeat = 1);
  std::size_t NextRow() const { return next_row_; }
  // The table; a failure for a sheet without a header row.
  base::Result<ImportedTable> Finish();

 private:
  ImportedTable table_;
  bool have_header_ = false;
  std::size_t next_row_ = 0;
  std::size_t empty_rows_ = 0;  // empty rows seen since the last one with text
};

// Places `text` at `column` of `cells`, which grows to it; answers false past the columns a
// sheet has.
bool PutCell(std::vector<std::string>& cells, std::size_t column, std::string text);

}  // namespace data_tool
