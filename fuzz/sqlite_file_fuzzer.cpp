// An SQLite database from any bytes, read from memory and then imported from a file by the tool (a
// dry run): refused with a reason or read, and bounded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data_tool/formats/sqlite_import.h"
#include "fuzz_session.h"
#include "imported_table_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Session();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzing::CheckImportedTable(data_tool::ReadSqliteBytes(bytes));
  fuzzing::CheckDryRunImport(data, size, "in.sqlite", "sqlite");
  return 0;
}
