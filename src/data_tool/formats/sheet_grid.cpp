// Handing on the imported table of a sheet's rows, within its bounds.
#include "data_tool/formats/sheet_grid.h"

#include <algorithm>

#include "data_tool/excerpt.h"

namespace data_tool {

namespace {

// Collects a sheet's cells row by row and hands them on as a header and records, within bounds on
// rows, columns, records and bytes. Each row takes a StartRow, its PutCells and an EndRow; Finish
// comes after the last. The first row with text becomes the header. Empty rows are only counted
// until a later row has text, so those at the end are dropped. Bounds are checked before anything
// is copied, so a huge repeat count is refused cheaply.
void TrimEmptyEnd(std::vector<std::string>& cells) {
  while (!cells.empty() && cells.back().empty()) {
    cells.pop_back();
  }
}

// `row` counts from 0 and is shown from 1; `record` counts from 1 already.
std::string RowPlace(std::size_t row, std::size_t record) {
  return "row " + std::to_string(row + 1) + " (record " + std::to_string(record) + ")";
}

}  // namespace

base::Failure SheetGrid::TooManyBytes() const {
  return base::Fail("row " + std::to_string(row_ + 1) + ": the sheet holds more than " +
                    std::to_string(bounds_.bytes >> 20) + " MiB of cells");
}

base::Result<void> SheetGrid::Spend(std::size_t bytes, std::size_t copies) {
  const std::size_t left = bounds_.bytes - std::min(spent_, bounds_.bytes);
  // Dividing avoids a product that could overflow: with 100 bytes left and 30 a copy, 3 copies
  // pass and 4 do not.
  if (bytes != 0 && copies > left / bytes) {
    return TooManyBytes();
  }
  spent_ += bytes * copies;
  return base::Ok();
}

base::Result<void> SheetGrid::StartRow(std::size_t row, std::size_t repeat) {
  if (row < next_row_) {
    return base::Fail("row " + std::to_string(row + 1) + " comes after a later row");
  }
  // The subtraction cannot wrap, because `row` has just been checked against the limit.
  if (repeat == 0 || row >= kMostSheetRows || repeat > kMostSheetRows - row) {
    return base::Fail("row " + std::to_string(row + 1) + " is beyond the rows a sheet has");
  }
  row_ = row;
  repeat_ = repeat;
  row_bytes_ = 0;
  cells_.clear();
  return base::Ok();
}

base::Result<void> SheetGrid::PutCells(std::size_t column, std::string_view text,
                                       std::size_t repeat) {
  if (text.empty()) {
    return base::Ok();  // an empty cell is a slot only once a later cell has text
  }
  if (column >= kMostSheetColumns || repeat > kMostSheetColumns - column) {
    return base::Fail("row " + std::to_string(row_ + 1) + " has more columns than a sheet has");
  }
  const std::size_t end = column + repeat;
  // Slots include the gap before the cell: with 2 cells held, 3 copies at column 4 end at 7 and
  // need 5 new slots.
  const std::size_t new_slots = end > cells_.size() ? end - cells_.size() : 0;
  // One copy of the row must fit; EndRow counts the others, once the row is known to hold
  // something.
  const std::size_t bytes = new_slots * kKeptValueBytes + text.size() * repeat;
  if (row_bytes_ + bytes > bounds_.bytes - std::min(spent_, bounds_.bytes)) {
    return TooManyBytes();
  }
  row_bytes_ += bytes;
  if (cells_.size() < end) {
    cells_.resize(end);
  }
  std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(column),
            cells_.begin() + static_cast<std::ptrdiff_t>(end), std::string(text));
  return base::Ok();
}

base::Result<void> SheetGrid::CheckRecords(std::size_t first_row, std::size_t added) const {
  if (added <= bounds_.records - std::min(records_, bounds_.records)) {
    return base::Ok();
  }
  // The row of the first record past the bound: among the empty rows, or the copies.
  const std::size_t past = bounds_.records - records_;
  // With 2 records left, 3 empty rows waiting and first_row 20, the empty rows are 17 to 19 and
  // the third, row 19, is past the bound.
  const std::size_t row =
      past < empty_rows_ ? first_row - empty_rows_ + past : first_row + past - empty_rows_;
  return base::Fail(RowPlace(row, bounds_.records + 1) + ": more than " +
                    Counted(bounds_.records, "record", "records") + "; --max-records allows more");
}

base::Result<void> SheetGrid::AddRecord(std::size_t row, std::vector<std::string> cells) {
  ++records_;
  return rows_.Row({RowPlace(row, records_), std::move(cells)});
}

base::Result<void> SheetGrid::EndRow() {
  TrimEmptyEnd(cells_);
  empty_rows_ += row_ - next_row_;
  next_row_ = row_ + repeat_;
  if (cells_.empty()) {
    empty_rows_ += repeat_;
    return base::Ok();
  }
  std::size_t row = row_;
  std::size_t copies = repeat_;
  if (!have_header_) {
    have_header_ = true;
    // Empty rows above the header are no records.
    empty_rows_ = 0;
    TRY(rows_.Header(cells_));
    // Added without Spend, since PutCells has already checked these bytes against the bound.
    spent_ += row_bytes_;
    // If the header row is repeated, its other copies go on as records.
    ++row;
    --copies;
  }
  // The empty rows between two rows with text are records with every field empty.
  TRY(CheckRecords(row, empty_rows_ + copies));
  TRY(Spend(kKeptRowBytes, empty_rows_));
  TRY(Spend(kKeptRowBytes + row_bytes_, copies));
  for (std::size_t i = 0; i < empty_rows_; ++i) {
    TRY(AddRecord(row - empty_rows_ + i, {}));
  }
  empty_rows_ = 0;
  for (std::size_t i = 0; i < copies; ++i) {
    TRY(AddRecord(row + i, cells_));
  }
  return base::Ok();
}

base::Result<void> SheetGrid::Finish() const {
  if (!have_header_) {
    return base::Fail("the sheet is empty; a header row naming the fields is needed");
  }
  return base::Ok();
}

}  // namespace data_tool
