// The rows of a spreadsheet's first sheet as its reader finds them, handed on as an imported
// table: the first row that holds anything is the header, every later row a record. Rows
// and cells a spreadsheet leaves out or repeats are empty or repeated here, except that
// empty rows and cells at the end (a sheet formats far more than it fills) are not kept.
// A repeat is counted against the bounds before any copy of it is made, and empty cells
// and rows cost nothing until a later one with text makes them part of the table.
#pragma once

#include <string>
#include <string_view>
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
  SheetGrid(TableRows& rows, TableBounds bounds) : rows_(rows), bounds_(bounds) {}

  // Starts the row numbered `row` (from 0, never below a row already added), which stands
  // `repeat` times.
  base::Result<void> StartRow(std::size_t row, std::size_t repeat = 1);
  // Puts `text` in `repeat` cells of the row started, from `column` on.
  base::Result<void> PutCells(std::size_t column, std::string_view text, std::size_t repeat = 1);
  // Ends the row started, handing on its copies.
  base::Result<void> EndRow();
  std::size_t NextRow() const { return next_row_; }
  // The end of the sheet: a failure for a sheet without a header row.
  base::Result<void> Finish() const;

 private:
  base::Failure TooManyBytes() const;
  // Counts `copies` of `bytes` as taken, or fails when they are more than the bound leaves.
  base::Result<void> Spend(std::size_t bytes, std::size_t copies);
  // Whether `added` more records fit, the first of them at `first_row` after the empty rows.
  base::Result<void> CheckRecords(std::size_t first_row, std::size_t added) const;
  base::Result<void> AddRecord(std::size_t row, std::vector<std::string> cells);

  TableRows& rows_;
  TableBounds bounds_;
  std::size_t records_ = 0;  // handed on
  bool have_header_ = false;
  std::size_t next_row_ = 0;
  std::size_t empty_rows_ = 0;  // empty rows seen since the last one with text
  std::size_t spent_ = 0;       // the bytes the table takes
  std::size_t row_bytes_ = 0;   // the bytes one copy of the row started takes
  // The row started.
  std::size_t row_ = 0;
  std::size_t repeat_ = 1;
  std::vector<std::string> cells_;
};

}  // namespace data_tool
