// The ODS reader: content.xml parsed as a stream. A cell's value is the text of its
// paragraphs (joined by line ends), with the spaces, tabs and line breaks they mark, and
// without any annotation; cells and rows repeated by a count are repeated, within the
// bounds of the grid, which counts a repeat before it copies it.
#include "data_tool/formats/ods_import.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "data_tool/formats/sheet_grid.h"
#include "data_tool/formats/xml_stream.h"
#include "data_tool/typed_value.h"

namespace data_tool {

namespace {

// A repeat count; none for one that is not a positive number.
std::optional<std::size_t> Count(std::string_view text) {
  std::size_t value = 1;
  if (text.empty()) {
    return value;
  }
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0) {
    return std::nullopt;
  }
  return value;
}

class ContentReader : public XmlStream {
 public:
  ContentReader(TableRows& rows, TableBounds bounds) : grid(rows, bounds) {}
  SheetGrid grid;

 protected:
  void Start(std::string_view name, const char** attributes) override {
    if (tables_done_ || annotation_ > 0) {
      annotation_ += annotation_ > 0 && name == "annotation";
      return;
    }
    if (name == "table") {
      ++table_depth_;
    } else if (table_depth_ != 1) {
      return;
    } else if (name == "table-row") {
      StartRow(attributes);
    } else if (in_row_ && (name == "table-cell" || name == "covered-table-cell")) {
      StartCell(attributes);
    } else if (in_cell_) {
      StartInCell(name, attributes);
    }
  }
  void End(std::string_view name) override {
    if (annotation_ > 0) {
      annotation_ -= name == "annotation";
      return;
    }
    if (tables_done_) {
      return;
    }
    if (name == "table") {
      // Only the first table is read; a table inside a cell only ends itself.
      tables_done_ = --table_depth_ == 0;
    } else if (table_depth_ != 1) {
      return;
    } else if (name == "table-row" && in_row_) {
      EndRow();
    } else if (in_cell_ && (name == "table-cell" || name == "covered-table-cell")) {
      EndCell();
    } else if (in_cell_ && name == "p") {
      in_paragraph_ = false;
    }
  }
  void Text(std::string_view text) override {
    if (in_paragraph_ && annotation_ == 0 && !tables_done_) {
      Append(text);
    }
  }

 private:
  void Append(std::string_view text) {
    cell_.append(text);
    if (cell_.size() > kMostCellBytes) {
      Stop("a cell holds more than " + std::to_string(kMostCellBytes) + " bytes");
    }
  }
  bool Repeat(const char** attributes, const char* name, std::size_t& out) {
    std::optional<std::size_t> count = Count(Attribute(attributes, name).value_or(""));
    if (!count) {
      Stop(std::string("a ") + name + " is not a count");
      return false;
    }
    out = *count;
    return true;
  }
  // Stops the parse with the failure, if any; answers whether it went well.
  bool Went(const base::Result<void>& done) {
    if (!done.ok()) {
      Stop(done.failure().message);
    }
    return done.ok();
  }
  void StartRow(const char** attributes) {
    std::size_t repeat = 1;
    in_row_ = Repeat(attributes, "number-rows-repeated", repeat) &&
              Went(grid.StartRow(grid.NextRow(), repeat));
    column_ = 0;
  }
  void EndRow() {
    in_row_ = false;
    Went(grid.EndRow());
  }
  void StartCell(const char** attributes) {
    in_cell_ = Repeat(attributes, "number-columns-repeated", cell_repeat_);
    cell_.clear();
    paragraphs_ = 0;
    // A truth value's paragraph is only how it is shown (TRUE, VRAI, WAHR, ...).
    truth_.reset();
    if (Attribute(attributes, "value-type") == "boolean") {
      truth_ = TruthText(Attribute(attributes, "boolean-value") == "true");
    }
  }
  void StartInCell(std::string_view name, const char** attributes) {
    if (name == "annotation") {
      annotation_ = 1;
    } else if (name == "p") {
      if (paragraphs_++ > 0) {
        Append("\n");
      }
      in_paragraph_ = true;
    } else if (!in_paragraph_) {
      return;
    } else if (name == "s") {
      std::size_t spaces = 1;
      if (Repeat(attributes, "c", spaces)) {
        if (spaces > kMostCellBytes) {
          Stop("a cell holds more than " + std::to_string(kMostCellBytes) + " bytes");
          return;
        }
        Append(std::string(spaces, ' '));
      }
    } else if (name == "tab") {
      Append("\t");
    } else if (name == "line-break") {
      Append("\n");
    }
  }
  void EndCell() {
    in_cell_ = false;
    in_paragraph_ = false;
    // Empty cells repeated at the end of a row are only formatting: the grid keeps none.
    if (Went(grid.PutCells(column_, truth_.value_or(cell_), cell_repeat_))) {
      column_ = std::min(column_ + std::min(cell_repeat_, kMostSheetColumns), kMostSheetColumns);
    }
  }

  std::string cell_;
  std::optional<std::string_view> truth_;  // the cell's value when it is a truth value
  std::size_t column_ = 0;
  std::size_t cell_repeat_ = 1;
  std::size_t paragraphs_ = 0;
  int table_depth_ = 0;
  int annotation_ = 0;
  bool tables_done_ = false;
  bool in_row_ = false;
  bool in_cell_ = false;
  bool in_paragraph_ = false;
};

}  // namespace

base::Result<void> ReadOds(const ZipReader& archive, TableBounds bounds, TableRows& rows) {
  ContentReader content(rows, bounds);
  base::Result<void> parsed = archive.Read(
      "content.xml", [&](std::string_view piece) { return content.Feed(piece, false); });
  if (parsed.ok()) {
    parsed = content.Feed({}, true);
  }
  if (!parsed.ok()) {
    return base::Fail("content.xml: " + parsed.failure().message);
  }
  return content.grid.Finish();
}

}  // namespace data_tool
