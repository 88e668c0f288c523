// The report page. Each chart is a horizontal bar a value of the grouping, as long as its
// cost total against the largest, labelled on the left with the value and on the right
// with the total; the table under it holds the same numbers for those who cannot see it.
#include "data_tool/html_report.h"

#include <algorithm>
#include <charconv>

#include "base/code_page.h"
#include "data_tool/html_page.h"

namespace data_tool {

namespace {

constexpr std::string_view kReportStyle = R"(
svg.chart{display:block;max-width:100%;height:auto;margin:.5rem 0}
svg.chart text{font:14px system-ui,sans-serif;fill:#000}
svg.chart rect{fill:#0000aa}
@media print{svg.chart rect{fill:#555}}
)";

// The chart's geometry, in its own units; the picture scales to the width it is given.
constexpr int kChartWidth = 440;
constexpr int kLabelWidth = 140;  // the values' names, right-aligned against the bars
constexpr int kTotalWidth = 76;   // room for the total after the longest bar
constexpr int kBarSpan = kChartWidth - kLabelWidth - kTotalWidth;
constexpr int kRowHeight = 26;
constexpr int kBarHeight = 18;

// An amount's value, near enough to measure a bar by.
double Magnitude(const Amount& amount) {
  const std::string text = amount.ToString(amount.Decimals());
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void AppendChart(std::string& html, const Grouping& grouping, int decimals) {
  double largest = 0;
  for (const auto& [name, tally] : grouping.groups) {
    largest = std::max(largest, Magnitude(tally.total));
  }
  const std::string height = std::to_string(grouping.groups.size() * kRowHeight + 4);
  const std::string label = "Cost total by " + std::string(grouping.key);
  html += "<svg class=\"chart\" role=\"img\" aria-label=\"";
  AppendHtmlText(html, label);
  html += "\" viewBox=\"0 0 " + std::to_string(kChartWidth) + " " + height + "\" width=\"" +
          std::to_string(kChartWidth) + "\" height=\"" + height +
          "\" xmlns=\"http://www.w3.org/2000/svg\">\n<title>";
  AppendHtmlText(html, label);
  html += "</title>\n";
  int y = 2;
  for (const auto& [name, tally] : grouping.groups) {
    const int length =
        largest > 0 ? static_cast<int>(Magnitude(tally.total) / largest * kBarSpan + 0.5) : 0;
    const std::string baseline = std::to_string(y + kBarHeight - 5);
    html += "<text x=\"" + std::to_string(kLabelWidth - 8) + "\" y=\"" + baseline +
            "\" text-anchor=\"end\">";
    AppendHtmlText(html, name.empty() ? "(none)" : base::Cp437ToUtf8(name));
    html += "</text><rect x=\"" + std::to_string(kLabelWidth) + "\" y=\"" + std::to_string(y) +
            "\" width=\"" + std::to_string(length) + "\" height=\"" + std::to_string(kBarHeight) +
            "\"/><text x=\"" + std::to_string(kLabelWidth + length + 6) + "\" y=\"" + baseline +
            "\">" + tally.total.ToString(decimals) + "</text>\n";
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
