// The catalogue page. On a wide screen the records are a table; on a narrow one each record
// is a block of "field: value" lines, labelled by style rules made from the field list, so
// the cells carry no label of their own. The controls are hidden until the script shows
// them, so a page read without script offers nothing that does not work.
#include "data_tool/formats/html_catalogue.h"

#include "data_tool/fields.h"
#include "data_tool/formats/html_page.h"
#include "data_tool/record_values.h"

namespace data_tool {

namespace {

constexpr std::string_view kCatalogueStyle = R"(
.controls{margin:.5rem 0}
.controls input{font:inherit;padding:.2rem .4rem}
.controls output{margin-left:.75rem;white-space:nowrap}
#records th button{all:inherit;border:0;padding:0;cursor:pointer}
#records th[aria-sort=ascending] button::after{content:" \25B2"}
#records th[aria-sort=descending] button::after{content:" \25BC"}
#records tr[hidden]{display:none}
@media screen and (max-width:40em){
.controls output{display:block;margin:.25rem 0 0}
#records,#records tbody,#records tr,#records td{display:block}
#records thead{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%)}
#records.sortable thead{position:static;width:auto;height:auto;clip-path:none;display:block}
#records.sortable thead tr{display:flex;flex-wrap:wrap;gap:.25rem}
#records.sortable thead tr::before{content:"Sort by";align-self:center;margin-right:.25rem}
#records.sortable thead th{display:block;border:0}
#records tbody tr{border:1px solid #aaa;margin:0 0 .75rem;padding:.4rem .6rem}
#records td{border:0;padding:.1rem 0}
#records td::before{font-weight:bold}
}
@media print{.controls{display:none}#records th button::after{content:none}}
)";

// Sorting by a heading (plain-number costs by value and before other texts, as --sort
// orders them; a second click reverses) and filtering by any text of a record.
constexpr std::string_view kCatalogueScript = R"(
(function () {
  var table = document.getElementById('records');
  var body = table.tBodies[0];
  var rows = Array.prototype.slice.call(body.rows);
  var heads = table.tHead.rows[0].cells;
  var controls = document.getElementById('controls');
  var filter = document.getElementById('filter');
  var shown = document.getElementById('shown');
  var plain = /^(\d+\.?\d*|\.\d+)$/;
  function compare(a, b) {
    var p = plain.test(a), q = plain.test(b);
    if (p && q) return parseFloat(a) - parseFloat(b);
    if (p !== q) return p ? -1 : 1;
    return a.localeCompare(b, undefined, {sensitivity: 'base'});
  }
  function sortBy(column) {
    var up = heads[column].getAttribute('aria-sort') !== 'ascending';
    Array.prototype.forEach.call(heads, function (head) { head.removeAttribute('aria-sort'); });
    heads[column].setAttribute('aria-sort', up ? 'ascending' : 'descending');
    rows.slice().sort(function (x, y) {
      var order = compare(x.cells[column].textContent, y.cells[column].textContent);
      return up ? order : -order;
    }).forEach(function (row) { body.appendChild(row); });
  }
  Array.prototype.forEach.call(heads, function (head, column) {
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = head.textContent;
    head.textContent = '';
    head.appendChild(button);
    button.addEventListener('click', function () { sortBy(column); });
  });
  function applyFilter() {
    var text = filter.value.toLowerCase(), count = 0;
    rows.forEach(function (row) {
      row.hidden = row.textContent.toLowerCase().indexOf(text) < 0;
      count += row.hidden ? 0 : 1;
    });
    shown.textContent = count + ' of ' + rows.length + ' shown';
  }
  filter.addEventListener('input', applyFilter);
  applyFilter();
  table.classList.add('sortable');
  controls.hidden = false;
})();
)";

// The narrow screen's labels: one rule a column, its field's name as a style sheet string.
// The names are the field table's, lower-case letters only.
std::string LabelStyle(const std::vector<std::size_t>& fields) {
  std::string style = "@media screen and (max-width:40em){\n";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    style += "#records td:nth-child(" + std::to_string(i + 1) + ")::before{content:\"" +
             std::string(kFields[fields[i]].name) + ": \"}\n";
  }
  return style + "}\n";
}

void AppendTotals(std::string& html, const Totals& totals) {
  html += "<section aria-labelledby=\"totals\">\n<h2 id=\"totals\">Totals</h2>\n";
  AppendOverall(html, totals);
  for (const Grouping& grouping : totals.groupings) {
    AppendGroupingTable(html, grouping, totals.all.total.Decimals());
  }
  AppendNotAddedUp(html, totals);
  html += "</section>\n";
}

void AppendRecordsStart(std::string& html, const std::vector<std::size_t>& fields) {
  html +=
      "<section aria-labelledby=\"records-heading\">\n<h2 id=\"records-heading\">Records</h2>\n"
      "<div class=\"controls\" id=\"controls\" hidden><label>Filter "
      "<input type=\"search\" id=\"filter\"></label><output id=\"shown\" "
      "for=\"filter\"></output></div>\n<table id=\"records\">\n<thead><tr>";
  for (std::size_t field : fields) {
    html += "<th scope=\"col\">";
    AppendHtmlText(html, kFields[field].name);
    html += "</th>";
  }
  html += "</tr></thead>\n<tbody>\n";
}

}  // namespace

void WriteHtmlCatalogue(const std::vector<store::program_info>& records,
                        const std::vector<std::size_t>& positions,
                        const std::vector<std::size_t>& fields, const Totals& totals, Output& out) {
  std::string& html = out.Text();
  AppendPageStart(html, "Zandrel catalogue", RecordCount(positions.size()),
                  std::string(kCatalogueStyle) + LabelStyle(fields));
  AppendTotals(html, totals);
  AppendRecordsStart(html, fields);
  for (std::size_t at : positions) {
    const FieldValues values = ExportValues(records[at]);
    html += "<tr>";
    for (std::size_t field : fields) {
      html += "<td>";
      AppendHtmlText(html, values[field]);
      html += "</td>";
    }
    html += "</tr>\n";
    out.Flush();
  }
  html += "</tbody>\n</table>\n</section>\n";
  AppendPageEnd(html, kCatalogueScript);
}

}  // namespace data_tool
