// What the HTML pages of export and report share: escaping, the page's frame with its
// styles for screen and print, and the tables of totals.
#pragma once

#include <string>
#include <string_view>

#include "data_tool/report_totals.h"

namespace data_tool {

// `text` (UTF-8) as HTML text or attribute value: &, <, >, " and ' as references, so that
// no value from a record can open an element, close an attribute or start a reference.
void AppendHtmlText(std::string& html, std::string_view text);

// The doctype, the head (UTF-8, a viewport for phones, `title`, the shared styles and then
// `style`) and the page's header, which shows `title` and `subtitle`; the page goes on
// inside <main>.
void AppendPageStart(std::string& html, std::string_view title, std::string_view subtitle,
                     std::string_view style);
// Closes <main> and the page, after `script` if there is one.
void AppendPageEnd(std::string& html, std::string_view script);

// "1 record" or "12 records".
std::string RecordCount(std::size_t count);

// The overall count and cost total, as a paragraph.
void AppendOverall(std::string& html, const Totals& totals);
// What a table or a chart shows for a grouping's empty value.
inline constexpr std::string_view kNoValue = "(none)";

// A table of `grouping`: its values, with the records, the priced records and the total of
// each; an empty value shows as kNoValue.
void AppendGroupingTable(std::string& html, const Grouping& grouping, int decimals);
// What was not added up: records without a cost, and costs that are not plain numbers.
void AppendNotAddedUp(std::string& html, const Totals& totals);

}  // namespace data_tool
