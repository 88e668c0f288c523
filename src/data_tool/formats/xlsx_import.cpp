// The XLSX reader. The workbook names its first sheet by a relationship id, which the
// workbook's relationships map to the sheet's part; the shared strings are read whole
// first (bounded), then the sheet is parsed as a stream, row by row.
#include "data_tool/formats/xlsx_import.h"

#include <charconv>
#include <vector>

#include "data_tool/formats/sheet_grid.h"
#include "data_tool/formats/xml_stream.h"
#include "data_tool/typed_value.h"

namespace data_tool {

namespace {

// The part `name` parsed by `parser`; a failure names the part.
base::Result<void> ParseWhole(XmlStream& parser, const ZipReader& archive,
                              const std::string& name) {
  // The pieces go to the parser as they are unpacked, so the part is never held whole here. Only
  // when all of them went well does an empty last piece tell the parser that the document has
  // ended.
  base::Result<void> parsed =
      archive.Read(name, [&](std::string_view piece) { return parser.Feed(piece, false); });
  if (parsed.ok()) {
    parsed = parser.Feed({}, true);
  }
  if (!parsed.ok()) {
    return base::Fail(name + ": " + parsed.failure().message);
  }
  return base::Ok();
}

// The first <sheet r:id> of the workbook, and then the target of that relationship.
class FirstSheetId : public XmlStream {
 public:
  std::optional<std::string> id;

 protected:
  void Start(std::string_view name, const char** attributes) override {
    // A sheet without the attribute still counts as the first, with an empty id, so a later sheet
    // is not taken in its place.
    if (name == "sheet" && !id) {
      id = std::string(Attribute(attributes, "id").value_or(""));
    }
  }
  void End(std::string_view) override {}
  void Text(std::string_view) override {}
};

// Both targets are gathered in one pass, whatever order the relationships stand in: the sheet by
// its id, the shared strings by their type. Only the end of the type is compared, as the address
// before it differs between the strict and transitional forms of the format.
class RelationshipTargets : public XmlStream {
 public:
  explicit RelationshipTargets(std::string id) : id_(std::move(id)) {}
  std::optional<std::string> sheet;
  std::optional<std::string> shared_strings;

 protected:
  void Start(std::string_view name, const char** attributes) override {
    if (name != "Relationship") {
      return;
    }
    const std::string target(Attribute(attributes, "Target").value_or(""));
    if (Attribute(attributes, "Id") == id_) {
      sheet = target;
    }
    if (Attribute(attributes, "Type").value_or("").ends_with("/sharedStrings")) {
      shared_strings = target;
    }
  }
  void End(std::string_view) override {}
  void Text(std::string_view) override {}

 private:
  std::string id_;
};

// A part's name from a target relative to xl/ (or absolute from the archive's root).
std::string PartName(const std::string& target) {
  // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", while "/xl/worksheets/sheet1.xml"
  // only loses its slash, as names in the archive have none in front.
  return target.starts_with('/') ? target.substr(1) : "xl/" + target;
}

// The text of <t> elements inside `item` elements (<si> of the shared strings, <is> of an
// inline string), leaving out phonetic runs (<rPh>), which are not part of the value.
class RichText {
 public:
  void Start(std::string_view name) {
    if (name == "rPh") {
      ++phonetic_;
    } else if (name == "t" && phonetic_ == 0) {
      in_text_ = true;
    }
  }
  void End(std::string_view name) {
    if (name == "rPh") {
      --phonetic_;
    } else if (name == "t") {
      in_text_ = false;
    }
  }
  // Appends, because a formatted string is split into runs, each with its own <t>: "ab" and "c"
  // give "abc". False means the value has grown too long, and the caller must then stop the parse.
  bool Text(std::string_view text) {
    if (in_text_) {
      value.append(text);
    }
    return value.size() <= kMostCellBytes;
  }
  void Clear() {
    value.clear();
    phonetic_ = 0;
    in_text_ = false;
  }
  std::string value;

 private:
  int phonetic_ = 0;
  bool in_text_ = false;
};

// The shared strings hold every distinct value, so at most what the sheet's table may.
class SharedStrings : public XmlStream {
 public:
  explicit SharedStrings(std::size_t most_bytes) : most_bytes_(most_bytes) {}
  std::vector<std::string> strings;

 protected:
  void Start(std::string_view name, const char**) override {
    if (name == "si") {
      in_item_ = true;
      // Needed for every item: `End` moves the last value out, which leaves the string in an
      // unspecified state.
      text_.Clear();
    } else if (in_item_) {
      text_.Start(name);
    }
  }
  void End(std::string_view name) override {
    if (name == "si") {
      in_item_ = false;
      // The size has to be taken before the move below. An item without text is added too, since
      // cells name strings by their index and a gap would shift all later ones.
      bytes_ += text_.value.size();
      strings.push_back(std::move(text_.value));
      if (bytes_ > most_bytes_) {
        Stop("the shared strings hold more than " + std::to_string(most_bytes_ >> 20) +
             " MiB, more than a sheet's cells may");
      }
    } else if (in_item_) {
      text_.End(name);
    }
  }
  void Text(std::string_view text) override {
    if (in_item_ && !text_.Text(text)) {
      Stop("a shared string is longer than " + std::to_string(kMostCellBytes) + " bytes");
    }
  }

 private:
  bool in_item_ = false;
  RichText text_;
  std::size_t most_bytes_;
  std::size_t bytes_ = 0;
};

// "BC12" gives the column 54 (from 0); nothing when there are no letters.
std::optional<std::size_t> ColumnOfReference(std::string_view reference) {
  // The letters are digits of base 26 that run from 1 to 26, with no zero: B is 2, BC is 2 * 26 +
  // 3 = 55, and taking 1 away gives 54. A fourth letter is refused, so the result is at most
  // 18277, for "ZZZ".
  std::size_t column = 0;
  std::size_t letters = 0;
  for (char c : reference) {
    if (c < 'A' || c > 'Z') {
      break;
    }
    column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
    if (++letters > 3) {
      return std::nullopt;
    }
  }
  return letters == 0 ? std::nullopt : std::optional<std::size_t>(column - 1);
}

// The whole text must be decimal digits: an empty text, a sign, a space, "12a" or a number too
// large for the type gives nothing.
std::optional<std::size_t> Number(std::string_view text) {
  std::size_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// Turns the sheet's elements into calls on the grid: a row's start begins a row, each cell's end
// puts its text, and the row's end hands the row on. The flags say which element the parser is in,
// so text outside a value or an inline string is dropped. The shared strings are held by reference
// and must outlive the reader.
class SheetReader : public XmlStream {
 public:
  SheetReader(const std::vector<std::string>& shared, TableRows& rows, TableBounds bounds)
      : grid(rows, bounds), shared_(shared) {}
  SheetGrid grid;

 protected:
  void Start(std::string_view name, const char** attributes) override {
    if (name == "row") {
      StartRow(attributes);
    } else if (name == "c" && in_row_) {
      StartCell(attributes);
    } else if (in_cell_ && name == "v") {
      in_value_ = true;
    } else if (in_cell_ && name == "is") {
      in_inline_ = true;
    } else if (in_inline_) {
      inline_.Start(name);
    }
  }
  void End(std::string_view name) override {
    // A row that failed to start has left `in_row_` false, so the grid is not asked to end it.
    if (name == "row" && in_row_) {
      in_row_ = false;
      Went(grid.EndRow());
    } else if (name == "c" && in_cell_) {
      EndCell();
    } else if (name == "v") {
      in_value_ = false;
    } else if (name == "is") {
      in_inline_ = false;
    } else if (in_inline_) {
      inline_.End(name);
    }
  }
  void Text(std::string_view text) override {
    if (in_value_) {
      // A value's text may arrive in several pieces, so it is gathered here and read only when the
      // cell ends.
      value_.append(text);
      if (value_.size() > kMostCellBytes) {
        Stop("a cell holds more than " + std::to_string(kMostCellBytes) + " bytes");
      }
    } else if (in_inline_ && !inline_.Text(text)) {
      Stop("a cell holds more than " + std::to_string(kMostCellBytes) + " bytes");
    }
  }

 private:
  // Stops the parse with the failure, if any; answers whether it went well.
  bool Went(const base::Result<void>& done) {
    if (!done.ok()) {
      Stop(done.failure().message);
    }
    return done.ok();
  }
  void StartRow(const char** attributes) {
    next_column_ = 0;
    std::optional<std::size_t> number;
    if (auto r = Attribute(attributes, "r")) {
      number = Number(*r);
      if (!number || *number == 0) {
        Stop("a row is numbered \"" + std::string(*r) + "\"");
        return;
      }
    }
    // The file counts rows from 1 and the grid from 0, so row 5 is passed on as 4. A row without a
    // number follows the last one.
    row_ = number ? *number - 1 : grid.NextRow();
    in_row_ = Went(grid.StartRow(row_));
  }
  void StartCell(const char** attributes) {
    in_cell_ = true;
    // Both are cleared because a cell may have no value at all, and would otherwise show the text
    // of the one before.
    value_.clear();
    inline_.Clear();
    type_ = std::string(Attribute(attributes, "t").value_or("n"));
    // A cell without a reference stands right after the previous one: following C (column 2) it
    // takes column 3.
    column_ = next_column_;
    if (auto r = Attribute(attributes, "r")) {
      std::optional<std::size_t> column = ColumnOfReference(*r);
      if (!column) {
        Stop("a cell is named \"" + std::string(*r) + "\"");
        return;
      }
      column_ = *column;
    }
    next_column_ = column_ + 1;
  }
  void EndCell() {
    in_cell_ = false;
    std::string_view text;
    if (type_ == "s") {
      std::optional<std::size_t> index = Number(value_);
      // An empty value is an empty cell, not a bad index. Any other must be below the number of
      // strings: with three of them, "2" is the last accepted. Past this check `index` is set
      // whenever `value_` is not empty.
      if (!value_.empty() && (!index || *index >= shared_.size())) {
        Stop("row " + std::to_string(row_ + 1) + " names a shared string \"" + value_ +
             "\" that there is not");
        return;
      }
      text = value_.empty() ? std::string_view() : std::string_view(shared_[*index]);
    } else if (type_ == "inlineStr") {
      text = inline_.value;
    } else if (type_ == "b" && (value_ == "0" || value_ == "1")) {
      text = TruthText(value_ == "1");
    } else {
      // Numbers, formula results and error values are kept as the file writes them, as is a truth
      // value other than 0 or 1.
      text = value_;
    }
    // `text` only views a member or a shared string, so it has to be used before the next cell
    // clears them.
    Went(grid.PutCells(column_, text));
  }

  const std::vector<std::string>& shared_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  std::size_t next_column_ = 0;
  std::string type_;
  std::string value_;
  RichText inline_;
  bool in_row_ = false;
  bool in_cell_ = false;
  bool in_value_ = false;
  bool in_inline_ = false;
};

}  // namespace

base::Result<void> ReadXlsx(const ZipReader& archive, TableBounds bounds, TableRows& rows) {
  FirstSheetId workbook;
  TRY(ParseWhole(workbook, archive, "xl/workbook.xml"));
  if (!workbook.id) {
    return base::Fail("the workbook has no sheet");
  }
  RelationshipTargets targets(*workbook.id);
  TRY(ParseWhole(targets, archive, "xl/_rels/workbook.xml.rels"));
  if (!targets.sheet) {
    return base::Fail("the workbook's first sheet is not in the file");
  }
  SharedStrings shared(bounds.bytes);
  // A workbook without strings may still name the part for them.
  if (targets.shared_strings && archive.Has(PartName(*targets.shared_strings))) {
    // Must come before the sheet is parsed, as each cell's index is looked up as soon as the cell
    // ends.
    TRY(ParseWhole(shared, archive, PartName(*targets.shared_strings)));
  }
  SheetReader sheet(shared.strings, rows, bounds);
  TRY(ParseWhole(sheet, archive, PartName(*targets.sheet)));
  // Asked only after the whole sheet has been parsed, since a header row may come as late as the
  // last row.
  return sheet.grid.Finish();
}

}  // namespace data_tool
