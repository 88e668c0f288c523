// An XLSX spreadsheet from any bytes (a zip of XML parts), read from memory and then imported from
// a file by the tool (a dry run): refused with a reason or read, and bounded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data_tool/formats/spreadsheet_import.h"
#include "fuzz_session.h"
#include "imported_table_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Session();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzing::CheckImportedTable(
      data_tool::ReadSpreadsheetBytes(bytes, data_tool::SpreadsheetKind::kXlsx));
  fuzzing::CheckDryRunImport(data, size, "in.xlsx", "xlsx");
  return 0;
}
