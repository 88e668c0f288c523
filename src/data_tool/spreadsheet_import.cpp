// Opening a spreadsheet's archive and handing it to the reader of its kind.
#include "data_tool/spreadsheet_import.h"

#include <cstring>

#include "data_tool/ods_import.h"
#include "data_tool/xlsx_import.h"

namespace data_tool {

namespace {

// Opens a ZIP archive from a path or from bytes and passes it to the XLSX or ODS reader. For a
// path, ReadArchive chooses by the entries present, XLSX first; for bytes, the caller's kind
// decides.
base::Result<ImportedTable> ReadArchive(const ZipReader& archive) {
  if (archive.Has("xl/workbook.xml")) {
    return ReadXlsx(archive);
  }
  if (archive.Has("content.xml")) {
    return ReadOds(archive);
  }
  return base::Fail("is a zip archive, but neither an XLSX nor an ODS spreadsheet");
}

}  // namespace

bool LooksLikeZip(std::string_view start) {
  // The size test keeps memcmp within the text. An archive without entries starts with other bytes
  // and answers false.
  return start.size() >= 4 && std::memcmp(start.data(), "PK\3\4", 4) == 0;
}

base::Result<ImportedTable> ReadSpreadsheetFile(const std::string& path) {
  const std::unique_ptr<ZipReader> archive = TRY(ZipReader::OpenFile(path));
  return ReadArchive(*archive);
}

base::Result<ImportedTable> ReadSpreadsheetBytes(std::string_view bytes, SpreadsheetKind kind) {
  const std::unique_ptr<ZipReader> archive = TRY(ZipReader::OpenBytes(bytes));
  return kind == SpreadsheetKind::kXlsx ? ReadXlsx(*archive) : ReadOds(*archive);
}

}  // namespace data_tool
