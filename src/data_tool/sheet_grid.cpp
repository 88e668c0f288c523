// Building the imported table from a sheet's rows.
#include "data_tool/sheet_grid.h"

#include <algorithm>

namespace data_tool {

namespace {

// Turns sheet rows arriving in ascending order into a header and records. AddRow trims each row
// and only counts the empty ones in empty_rows_; the next row with text writes them out as
// records, so those still pending at Finish are dropped. Finish moves the table out, so it comes
// last.
void TrimEmptyEnd(std::vector<std::string>& cells) {
  while (!cells.empty() && cells.back().empty()) {
    cells.pop_back();
  }
}

std::string RowPlace(std::size_t row, std::size_t record) {
  return "row " + std::to_string(row + 1) + " (record " + std::to_string(record) + ")";
}

}  // namespace

bool PutCell(std::vector<std::string>& cells, std::size_t column, std::string text) {
  if (column >= kMostSheetColumns) {
    return false;
  }
  if (cells.size() <= column) {
    cells.resize(column + 1);
  }
  cells[column] = std::move(text);
  return true;
}

base::Result<void> SheetGrid::AddRow(std::size_t row, std::vector<std::string> cells,
                                     std::size_t repeat) {
  if (row < next_row_) {
    return base::Fail("row " + std::to_string(row + 1) + " comes after a later row");
  }
  // The row is checked before the subtraction, which would wrap round for a larger one.
  if (repeat == 0 || row >= kMostSheetRows || repeat > kMostSheetRows - row) {
    return base::Fail("row " + std::to_string(row + 1) + " is beyond the rows a sheet has");
  }
  TrimEmptyEnd(cells);
  empty_rows_ += row - next_row_;
  next_row_ = row + repeat;
  if (cells.empty()) {
    empty_rows_ += repeat;
    return base::Ok();
  }
  if (!have_header_) {
    have_header_ = true;
    // Empty rows above the header are not records.
    empty_rows_ = 0;
    table_.header = std::move(cells);
    if (repeat == 1) {
      return base::Ok();
    }
    // The first copy of a repeated header is the header; the rest become records from the next row
    // on.
    --repeat;
    cells = table_.header;
    ++row;
  }
  // The empty rows between two rows with text are records with every field empty.
  const std::size_t first_empty = row - empty_rows_;
  // With the header in row 0 and text next in row 3, two records come first, "row 2 (record 1)"
  // and "row 3 (record 2)".
  for (std::size_t i = 0; i < empty_rows_; ++i) {
    table_.rows.push_back({RowPlace(first_empty + i, table_.rows.size() + 1), {}});
  }
  empty_rows_ = 0;
  for (std::size_t i = 0; i < repeat; ++i) {
    table_.rows.push_back({RowPlace(row + i, table_.rows.size() + 1), cells});
  }
  return base::Ok();
}

base::Result<ImportedTable> SheetGrid::Finish() {
  if (!have_header_) {
    return base::Fail("the sheet is empty; a header row naming the fields is needed");
  }
  return std::move(table_);
}

}  // namespace data_tool
