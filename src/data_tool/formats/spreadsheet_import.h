// Reading the catalogue back from a spreadsheet, XLSX or ODS: the first sheet, its first
// row with text naming the fields. A text cell gives its text; a number comes as the file
// holds it (XLSX keeps a number apart from its format, so a date there is a day number).
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "data_tool/imported_table.h"

namespace data_tool {

enum class SpreadsheetKind { kXlsx, kOds };

// Whether `start` (a file's first bytes) is the start of a zip archive, as both are.
bool LooksLikeZip(std::string_view start);

// Reads the spreadsheet in the file at `path` (its kind told by the archive's entries) into
// `rows` as it goes, refusing one that holds more than `bounds`.
base::Result<void> ReadSpreadsheetFile(const std::string& path, TableBounds bounds,
                                       TableRows& rows);
// The same for one held in memory (of the kind `kind`), kept whole.
base::Result<ImportedTable> ReadSpreadsheetBytes(std::string_view bytes, SpreadsheetKind kind,
                                                 TableBounds bounds = {});

}  // namespace data_tool
