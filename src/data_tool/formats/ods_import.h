// The ODS reader: the first table of content.xml.
#pragma once

#include "base/result.h"
#include "data_tool/formats/zip_archive.h"
#include "data_tool/imported_table.h"

namespace data_tool {

base::Result<void> ReadOds(const ZipReader& archive, TableBounds bounds, TableRows& rows);

}  // namespace data_tool
