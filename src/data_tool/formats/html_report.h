// report --format html: the totals as a page, with a bar chart for each grouping.
#pragma once

#include <string>

#include "data_tool/report_totals.h"

namespace data_tool {

// The whole page: the overall count and total, then for each grouping a bar chart of its
// cost totals, drawn as inline SVG, and its table; then what was not added up.
std::string HtmlReport(const Totals& totals);

}  // namespace data_tool
