// The XLSX reader: the workbook's first sheet, its strings shared or inline.
#pragma once

#include "base/result.h"
#include "data_tool/formats/zip_archive.h"
#include "data_tool/imported_table.h"

namespace data_tool {

base::Result<void> ReadXlsx(const ZipReader& archive, TableBounds bounds, TableRows& rows);

}  // namespace data_tool
