// The spreadsheet export: the values and column widths worked out once, then written by
// the writer of the kind asked for into a private file that is put in place at the end.
#include "data_tool/formats/spreadsheet_export.h"

#include <algorithm>

#include "data_tool/built_file.h"
#include "data_tool/formats/sheet_writers.h"

namespace data_tool {

namespace {

std::size_t Characters(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Field values hold no line ends, so a value's width is its number of characters.
SheetContent ContentOf(const std::vector<store::program_info>& records) {
  SheetContent content{records, {}};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    content.widths[i] = kFields[i].name.size();
  }
  for (const store::program_info& record : records) {
    const FieldValues values = ExportValues(record);
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      content.widths[i] = std::max(content.widths[i], Characters(values[i]));
    }
  }
  return content;
}

}  // namespace

base::Result<void> ExportSpreadsheet(SpreadsheetKind kind,
                                     const std::vector<store::program_info>& records,
                                     const std::string& path) {
  // The header takes the first of the rows a sheet has.
  if (records.size() >= (std::size_t{1} << 20)) {
    return base::Fail(path + ": " + std::to_string(records.size()) +
                      " records are more than the 1048575 a spreadsheet's sheet holds; export "
                      "them as CSV or SQLite");
  }
  BuiltFile built;
  if (const base::Result<void> created = built.Create(); !created.ok()) {
    return base::Fail(path + ": " + created.failure().message);
  }
  const SheetContent content = ContentOf(records);
  const base::Result<void> written = kind == SpreadsheetKind::kXlsx
                                         ? WriteXlsx(content, built.Path())
                                         : WriteOds(content, built.Path());
  if (!written.ok()) {
    return base::Fail(path + ": " + written.failure().message + "; the file is left as it was");
  }
  return built.PutInPlace(path);
}

}  // namespace data_tool
