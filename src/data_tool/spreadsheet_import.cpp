// Opening a spreadsheet's archive and handing it to the reader of its kind.
#include "data_tool/spreadsheet_import.h"

#include <cstring>

#include "data_tool/ods_import.h"
#include "data_tool/xlsx_import.h"

namespace data_tool {

namespace {

// Opens a zip archive and passes it to the XLSX or ODS reader. For a file, the kind is told by the
// archive's entries, XLSX being tried first; for bytes in memory, the caller's `kind` decides and
// the entries are not consulted here. An archive that cannot be opened comes back as a table with
// `error` set.
ImportedTable ReadArchive(const ZipReader& archive) {
  if (archive.Has("xl/workbook.xml")) {
    return ReadXlsx(archive);
  }
  if (archive.Has("content.xml")) {
    return ReadOds(archive);
  }
  ImportedTable table;
  table.error = "is a zip archive, but neither an XLSX nor an ODS spreadsheet";
  return table;
}

ImportedTable Unreadable(std::string error) {
  ImportedTable table;
  table.error = std::move(error);
  return table;
}

}  // namespace

bool LooksLikeZip(std::string_view start) {
  // The size test comes first because memcmp reads four bytes whatever the view holds.
  return start.size() >= 4 && std::memcmp(start.data(), "PK\3\4", 4) == 0;
}

ImportedTable ReadSpreadsheetFile(const std::string& path) {
  std::string error;
  std::unique_ptr<ZipReader> archive = ZipReader::OpenFile(path, error);
  return archive ? ReadArchive(*archive) : Unreadable(error);
}

ImportedTable ReadSpreadsheetBytes(std::string_view bytes, SpreadsheetKind kind) {
  std::string error;
  std::unique_ptr<ZipReader> archive = ZipReader::OpenBytes(bytes, error);
  if (!archive) {
    return Unreadable(error);
  }
  return kind == SpreadsheetKind::kXlsx ? ReadXlsx(*archive) : ReadOds(*archive);
}

}  // namespace data_tool
