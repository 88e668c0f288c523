// The frame and the shared parts of the HTML pages. The styles take the program's colours
// (blue title bar, cyan headings) for the screen and plain black on white for print.
#include "data_tool/formats/html_page.h"

#include "base/code_page.h"

namespace data_tool {

namespace {

// Builds HTML by appending to a string the caller owns, so the order of calls is the order of the
// page. AppendPageStart leaves the main element open, the caller adds its content with the
// paragraph and table functions or its own markup, and AppendPageEnd closes what was opened.
// Titles, headings and record texts pass through AppendHtmlText on the way in, while style and
// script text is inserted as it stands.
constexpr std::string_view kSharedStyle = R"(
:root{color-scheme:light}
body{margin:0;font:16px/1.4 system-ui,sans-serif;color:#000;background:#fff}
header{background:#0000aa;color:#fff;padding:.75rem 1rem}
header h1{margin:0;font-size:1.5rem}
header p{margin:.25rem 0 0}
main{padding:0 1rem 1rem}
h2{font-size:1.2rem;margin:1.25rem 0 .5rem}
table{border-collapse:collapse}
th,td{padding:.3rem .6rem;text-align:left;vertical-align:top;border-bottom:1px solid #aaa}
thead th{background:#00aaaa;color:#000}
.number{text-align:right;font-variant-numeric:tabular-nums}
tbody tr:nth-child(even){background:#eeeef8}
@media print{
body{font-size:10pt}
th,td{padding:.2rem .4rem}
header{background:none;color:#000;padding:0}
main{padding:0}
thead th{background:none;border-bottom:2px solid #000}
tbody tr:nth-child(even){background:none}
tr,svg{break-inside:avoid}
section{break-inside:avoid-page}
}
)";

}  // namespace

// Working byte by byte suits UTF-8, because the five characters replaced are ASCII and no byte of
// a multi-byte sequence has an ASCII value. Text must come here once only: a second pass would
// replace the ampersands of the first pass's references.
void AppendHtmlText(std::string& html, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      case '\'':
        html += "&#39;";
        break;
      default:
        html += c;
    }
  }
}

void AppendPageStart(std::string& html, std::string_view title, std::string_view subtitle,
                     std::string_view style) {
  html +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  AppendHtmlText(html, title);
  html += "</title>\n<style>";
  // The page's own rules follow the shared ones so that, at equal specificity, they win. Both go
  // in unescaped because browsers do not decode references inside a style element; `style` must
  // therefore never hold a closing style tag.
  html += kSharedStyle;
  html += style;
  html += "</style>\n</head>\n<body>\n<header>\n<h1>";
  AppendHtmlText(html, title);
  html += "</h1>\n<p>";
  AppendHtmlText(html, subtitle);
  html += "</p>\n</header>\n<main>\n";
}

void AppendPageEnd(std::string& html, std::string_view script) {
  html += "</main>\n";
  // The script stands after the content, so the elements it looks up already exist when it runs.
  // It is written unescaped, for the same reason as the styles, and an empty one leaves no script
  // element behind.
  if (!script.empty()) {
    html += "<script>";
    html += script;
    html += "</script>\n";
  }
  html += "</body>\n</html>\n";
}

std::string RecordCount(std::size_t count) {
  // Zero takes the plural: "0 records".
  return std::to_string(count) + (count == 1 ? " record" : " records");
}

void AppendOverall(std::string& html, const Totals& totals) {
  const Tally& all = totals.all;
  html += "<p>Records: " + std::to_string(all.records) +
          ". Cost total: " + all.total.ToString(all.total.Decimals()) + " (" +
          RecordCount(all.priced) + " with a plain-number cost).</p>\n";
}

// `decimals` comes from the caller rather than from each tally, so that every total in the table
// is written with the same setting and the column lines up.
void AppendGroupingTable(std::string& html, const Grouping& grouping, int decimals) {
  html += "<table class=\"totals\">\n<thead><tr><th scope=\"col\">";
  AppendHtmlText(html, grouping.heading);
  html +=
      "</th><th scope=\"col\" class=\"number\">Records</th>"
      "<th scope=\"col\" class=\"number\">Priced</th>"
      "<th scope=\"col\" class=\"number\">Total</th></tr></thead>\n<tbody>\n";
  for (const auto& [name, tally] : grouping.groups) {
    html += "<tr><td>";
    // Group names are code page 437 text, while the page declares UTF-8, so they are converted
    // before being escaped. An empty name gets the placeholder instead of a blank cell.
    AppendHtmlText(html, name.empty() ? std::string(kNoValue) : base::Cp437ToUtf8(name));
    html += "</td><td class=\"number\">" + std::to_string(tally.records) +
            "</td><td class=\"number\">" + std::to_string(tally.priced) +
            "</td><td class=\"number\">" + tally.total.ToString(decimals) + "</td></tr>\n";
  }
  html += "</tbody>\n</table>\n";
}

// The two parts are independent: the count of records without a cost may appear with or without
// the list, and when there is neither, nothing is appended.
void AppendNotAddedUp(std::string& html, const Totals& totals) {
  if (totals.without_cost > 0) {
    html += "<p>" + RecordCount(totals.without_cost) + " without a cost.</p>\n";
  }
  // Returning here keeps a heading with an empty list under it off the page.
  if (totals.not_plain.empty()) {
    return;
  }
  html += "<p>Costs that are not plain numbers (not added up):</p>\n<ul class=\"not-plain\">\n";
  for (const NotPlain& entry : totals.not_plain) {
    // Title and cost are escaped but not converted, unlike the group names above, so they have to
    // be UTF-8 by the time they are in `totals`.
    html += "<li>record " + std::to_string(entry.position) + ", ";
    AppendHtmlText(html, entry.title);
    html += ": ";
    AppendHtmlText(html, entry.cost);
    html += "</li>\n";
  }
  html += "</ul>\n";
}

}  // namespace data_tool
