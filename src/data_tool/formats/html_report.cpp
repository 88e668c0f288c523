// The report page. Each chart is a horizontal bar a value of the grouping, as long as its
// cost total against the largest, labelled on the left with the value and on the right
// with the total; the table under it holds the same numbers for those who cannot see it.
#include "data_tool/formats/html_report.h"

#include <algorithm>
#include <charconv>

#include "base/code_page.h"
#include "data_tool/formats/html_page.h"

namespace data_tool {

namespace {

constexpr std::string_view kReportStyle = R"(
svg.chart{display:block;max-width:100%;height:auto;margin:.5rem 0}
svg.chart text{font:14px system-ui,sans-serif;fill:#000}
svg.chart rect{fill:#0000aa}
@media print{svg.chart rect{fill:#555}}
)";

// The chart's geometry, in its own units; the picture scales to the width it is given. The
// names' column is as wide as the longest name needs, at about 8 units a character of the
// 14-unit type.
constexpr int kNameUnits = 8;
constexpr int kNarrowestNames = 60;
constexpr int kBarSpan = 224;    // the largest total's bar
constexpr int kTotalWidth = 76;  // room for the total after the longest bar
constexpr int kRowHeight = 26;
constexpr int kBarHeight = 18;

// An amount's value, near enough to measure a bar by.
double Magnitude(const Amount& amount) {
  const std::string text = amount.ToString(amount.Decimals());
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string NameOf(const std::string& value) {
  return value.empty() ? std::string(kNoValue) : base::Cp437ToUtf8(value);
}

int NamesWidth(const Grouping& grouping) {
  std::size_t longest = 0;
  for (const auto& [value, tally] : grouping.groups) {
    // Code page 437 text has a character a byte.
    longest = std::max(longest, value.empty() ? kNoValue.size() : value.size());
  }
  return std::max(kNarrowestNames, static_cast<int>(longest) * kNameUnits + 8);
}

// One row: the name right-aligned against the bar, the bar, and the total after it.
void AppendBar(std::string& html, const std::string& name, int names_width, int y, int length,
               const std::string& total) {
  const std::string baseline = std::to_string(y + kBarHeight - 5);
  html += "<text x=\"" + std::to_string(names_width - 8) + "\" y=\"" + baseline +
          "\" text-anchor=\"end\">";
  AppendHtmlText(html, name);
  html += "</text><rect x=\"" + std::to_string(names_width) + "\" y=\"" + std::to_string(y) +
          "\" width=\"" + std::to_string(length) + "\" height=\"" + std::to_string(kBarHeight) +
          "\"/><text x=\"" + std::to_string(names_width + length + 6) + "\" y=\"" + baseline +
          "\">";
  AppendHtmlText(html, total);
  html += "</text>\n";
}

void AppendChart(std::string& html, const Grouping& grouping, int decimals) {
  double largest = 0;
  for (const auto& [value, tally] : grouping.groups) {
    largest = std::max(largest, Magnitude(tally.total));
  }
  const int names_width = NamesWidth(grouping);
  const std::string width = std::to_string(names_width + kBarSpan + kTotalWidth);
  const std::string height = std::to_string(grouping.groups.size() * kRowHeight + 4);
  const std::string label = "Cost total by " + std::string(grouping.key);
  html += "<svg class=\"chart\" role=\"img\" aria-label=\"";
  AppendHtmlText(html, label);
  html += "\" viewBox=\"0 0 " + width + " " + height + "\" width=\"" + width + "\" height=\"" +
          height + "\" xmlns=\"http://www.w3.org/2000/svg\">\n<title>";
  AppendHtmlText(html, label);
  html += "</title>\n";
  int y = 2;
  for (const auto& [value, tally] : grouping.groups) {
    const int length =
        largest > 0 ? static_cast<int>(Magnitude(tally.total) / largest * kBarSpan + 0.5) : 0;
    AppendBar(html, NameOf(value), names_width, y, length, tally.total.ToString(decimals));
    y += kRowHeight;
  }
  html += "</svg>\n";
}

}  // namespace

std::string HtmlReport(const Totals& totals) {
  std::string html;
  AppendPageStart(html, "Zandrel catalogue report", RecordCount(totals.all.records), kReportStyle);
  AppendOverall(html, totals);
  const int decimals = totals.all.total.Decimals();
  for (const Grouping& grouping : totals.groupings) {
    html += "<section>\n<h2>By ";
    AppendHtmlText(html, grouping.key);
    html += "</h2>\n";
    AppendChart(html, grouping, decimals);
    AppendGroupingTable(html, grouping, decimals);
    html += "</section>\n";
  }
  AppendNotAddedUp(html, totals);
  AppendPageEnd(html, "");
  return html;
}

}  // namespace data_tool
