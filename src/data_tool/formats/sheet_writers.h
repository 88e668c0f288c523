// The two spreadsheet writers, each building its file at a private path.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/result.h"
#include "data_tool/fields.h"
#include "data_tool/record_values.h"
#include "store/program_info.h"

namespace data_tool {

// The sheet's content: the records (their values are converted as each row is written)
// and the width of each column, in characters.
struct SheetContent {
  const std::vector<store::program_info>& records;
  std::array<std::size_t, kFieldCount> widths{};
};

base::Result<void> WriteXlsx(const SheetContent& content, const std::string& path);
base::Result<void> WriteOds(const SheetContent& content, const std::string& path);

}  // namespace data_tool
