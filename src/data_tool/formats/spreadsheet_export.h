// The catalogue as a spreadsheet, XLSX or ODS: one sheet, a header row of the field names
// (frozen, so it stays in view), a record a row, every cell typed as text so a spreadsheet
// shows 3.10, 007 and =1+1 as they are, and each column as wide as its longest value.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "data_tool/formats/spreadsheet_import.h"
#include "store/program_info.h"

namespace data_tool {

// Writes the spreadsheet to `path` as BuiltFile puts files in place. A failure names
// `path`, and a file there is then as it was.
base::Result<void> ExportSpreadsheet(SpreadsheetKind kind,
                                     const std::vector<store::program_info>& records,
                                     const std::string& path);

}  // namespace data_tool
