// The CSV and TSV readers on any bytes, within small limits so that the limits are met
// often: no crash, no value or row beyond the limits, and every row read comes back the
// same when written by the CSV writer and read again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "data_tool/formats/csv.h"
#include "fuzz_session.h"

namespace {

constexpr data_tool::InputLimits kLimits{64, 256, 16, 1000};

void ReadAll(const std::string& bytes, data_tool::CsvReader::Dialect dialect) {
  std::istringstream in(bytes);
  data_tool::CsvReader reader(in, dialect, kLimits);
  std::vector<std::string> row;
  base::Result<bool> read = false;
  std::size_t last_line = 0;
  while ((read = reader.Next(row)).ok() && *read) {
    fuzzing::Require(!row.empty() && row.size() <= kLimits.row_values,
                     "a row holds one value at least and no more than the limit");
    for (const std::string& value : row) {
      fuzzing::Require(value.size() <= kLimits.value_bytes, "no value beyond the limit");
    }
    fuzzing::Require(reader.Line() > last_line, "each row starts on a later line");
    last_line = reader.Line();
    // A row of one empty value is a blank line, which holds no row when read.
    if (row.size() == 1 && row[0].empty()) {
      continue;
    }
    // After a first row, so that a value starting like a byte order mark is not taken
    // for one.
    std::string written = "first\r\n";
    data_tool::AppendCsvRow(written, row);
    std::istringstream again(written);
    data_tool::CsvReader back(again);
    std::vector<std::string> reread;
    auto row_read = [&] {
      const base::Result<bool> again_read = back.Next(reread);
      return again_read.ok() && *again_read;
    };
    fuzzing::Require(row_read() && row_read() && reread == row,
                     "a row written as CSV reads back the same");
  }
  fuzzing::Require(read.ok() || !read.failure().message.empty(), "a malformed input says why");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadAll(bytes, data_tool::CsvReader::Dialect::kCsv);
  ReadAll(bytes, data_tool::CsvReader::Dialect::kTsv);
  return 0;
}
