// export --format html: the catalogue as one page to read, print or publish.
#pragma once

#include <cstddef>
#include <vector>

#include "data_tool/output.h"
#include "data_tool/report_totals.h"
#include "store/program_info.h"

namespace data_tool {

// The records at `positions` with `fields` as a table whose headings are the fields'
// export names, after `totals`. The page needs nothing from outside; its small script only
// adds sorting by a column and a filter, which print leaves out.
void WriteHtmlCatalogue(const std::vector<store::program_info>& records,
                        const std::vector<std::size_t>& positions,
                        const std::vector<std::size_t>& fields, const Totals& totals, Output& out);

}  // namespace data_tool
