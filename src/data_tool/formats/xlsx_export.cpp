// The XLSX writer, over libxlsxwriter. Rows are written in order with little memory (the
// library's constant-memory mode, whose strings are inline in the sheet); every cell,
// header and empty ones too, has the built-in text number format "@", so a value a spreadsheet
// would take for a number, a date or a formula stays text, and text typed in later too.
#include <xlsxwriter.h>

#include "data_tool/formats/sheet_writers.h"

namespace data_tool {

namespace {

base::Failure LibraryError(const char* step, lxw_error error) {
  return base::Fail(std::string(step) + " (" + lxw_strerror(error) + ")");
}

// Column widths are in characters of the default font; a little more keeps text clear of
// the cell's border.
constexpr double kWidthMargin = 1.5;

// The built-in number format "@", text.
constexpr uint8_t kTextFormat = 49;

}  // namespace

base::Result<void> WriteXlsx(const SheetContent& content, const std::string& path) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  if (workbook == nullptr) {
    return base::Fail("the spreadsheet cannot be started");
  }
  // A fixed creation time, so an export of the same catalogue is the same workbook.
  lxw_doc_properties properties{};
  properties.created = 0;
  workbook_set_properties(workbook, &properties);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Programs");
  lxw_format* text = workbook_add_format(workbook);
  format_set_num_format_index(text, kTextFormat);
  lxw_format* header = workbook_add_format(workbook);
  format_set_num_format_index(header, kTextFormat);
  format_set_bold(header);

  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const auto column = static_cast<lxw_col_t>(i);
    worksheet_set_column(sheet, column, column,
                         static_cast<double>(content.widths[i]) + kWidthMargin, text);
  }
  worksheet_freeze_panes(sheet, 1, 0);
  lxw_error error = LXW_NO_ERROR;
  for (std::size_t i = 0; i < kFieldCount && error == LXW_NO_ERROR; ++i) {
    error = worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i),
                                   std::string(kFields[i].name).c_str(), header);
  }
  for (std::size_t at = 0; at < content.records.size() && error == LXW_NO_ERROR; ++at) {
    const FieldValues values = ExportValues(content.records[at]);
    const auto row = static_cast<lxw_row_t>(at + 1);
    for (std::size_t i = 0; i < kFieldCount && error == LXW_NO_ERROR; ++i) {
      error =
          worksheet_write_string(sheet, row, static_cast<lxw_col_t>(i), values[i].c_str(), text);
    }
  }
  if (error != LXW_NO_ERROR) {
    workbook_close(workbook);
    return LibraryError("a cell cannot be written", error);
  }
  error = workbook_close(workbook);
  if (error != LXW_NO_ERROR) {
    return LibraryError("the spreadsheet cannot be written", error);
  }
  return base::Ok();
}

}  // namespace data_tool
