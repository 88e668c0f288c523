// Opening a spreadsheet's archive and handing it to the reader of its kind.
#include "data_tool/formats/spreadsheet_import.h"

#include <cstring>

#include "data_tool/formats/ods_import.h"
#include "data_tool/formats/xlsx_import.h"

namespace data_tool {

namespace {

// The entries are asked for in a fixed order, so an archive holding both is read as XLSX and the
// ODS entry is not looked at.
base::Result<void> ReadArchive(const ZipReader& archive, TableBounds bounds, TableRows& rows) {
  if (archive.Has("xl/workbook.xml")) {
    return ReadXlsx(archive, bounds, rows);
  }
  if (archive.Has("content.xml")) {
    return ReadOds(archive, bounds, rows);
  }
  return base::Fail("is a zip archive, but neither an XLSX nor an ODS spreadsheet");
}

}  // namespace

// The length is checked first, so `memcmp` never reads past a shorter start. The four bytes are
// the mark of a zip's first entry; an archive with no entries begins differently and is not
// recognised.
bool LooksLikeZip(std::string_view start) {
  return start.size() >= 4 && std::memcmp(start.data(), "PK\3\4", 4) == 0;
}

base::Result<void> ReadSpreadsheetFile(const std::string& path, TableBounds bounds,
                                       TableRows& rows) {
  const std::unique_ptr<ZipReader> archive = TRY(ZipReader::OpenFile(path));
  return ReadArchive(*archive, bounds, rows);
}

base::Result<ImportedTable> ReadSpreadsheetBytes(std::string_view bytes, SpreadsheetKind kind,
                                                 TableBounds bounds) {
  const std::unique_ptr<ZipReader> archive = TRY(ZipReader::OpenBytes(bytes));
  KeptTable kept;
  // The caller's `kind` decides the reader here; the archive's entries are not used to tell it.
  TRY(kind == SpreadsheetKind::kXlsx ? ReadXlsx(*archive, bounds, kept)
                                     : ReadOds(*archive, bounds, kept));
  return std::move(kept.table);
}

}  // namespace data_tool
