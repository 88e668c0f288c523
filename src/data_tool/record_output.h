// The ways a run of records is written out: a table for people, CSV, JSON and TSV for
// programs. CSV and JSON are the forms import reads back.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "data_tool/formats/format.h"
#include "data_tool/output.h"
#include "store/program_info.h"

namespace data_tool {

// The records at `positions` (indices into `records`), in that order, each with the fields
// at `fields` (indices into kFields) in that order. `width` is the terminal's width for a
// table, none for no limit; below 50 columns a table gives each field a line of its own.
// The files of kSqlite, kXlsx and kOds, and the page of kHtml, are not written here.
void WriteRecords(Format format, const std::vector<store::program_info>& records,
                  const std::vector<std::size_t>& positions, const std::vector<std::size_t>& fields,
                  std::optional<std::size_t> width, Output& out);

}  // namespace data_tool
