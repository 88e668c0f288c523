// The XLSX reader: the workbook's first sheet, its strings shared or inline.
#pragma once

#include "data_tool/imported_table.h"
#include "data_tool/zip_archive.h"

namespace data_tool {

ImportedTable ReadXlsx(const ZipReader& archive);

}  // namespace data_tool
