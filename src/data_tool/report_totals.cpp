// Counting records and adding up their plain-number costs.
#include "data_tool/report_totals.h"

#include "base/code_page.h"
#include "data_tool/fields.h"

namespace data_tool {

namespace {

// Makes one pass over the records, tallying their number and parsed costs overall and per group.
// TotalRecords takes groupings from GroupingBy or UsualGroupings, parses each cost once and hands
// it to Count for the overall tally, then for the record's group in each grouping. A record
// without a parsed cost still raises records but leaves priced and total alone.
void Count(Tally& tally, const std::optional<Amount>& cost) {
  ++tally.records;
  if (cost) {
    ++tally.priced;
    tally.total += *cost;
  }
}

}  // namespace

Grouping GroupingBy(std::size_t field) {
  std::string heading(kFields[field].name);
  // Plain ASCII arithmetic, which needs a name starting with a lower-case letter.
  heading[0] = static_cast<char>(heading[0] - 'a' + 'A');
  return {heading, kFields[field].name, field, {}};
}

std::vector<Grouping> UsualGroupings() {
  return {{"Media", "media", kMediaIndex, {}},
          {"Computer type", "computer", kComputerIndex, {}},
          {"Publisher", "publisher", kPublisherIndex, {}}};
}

Totals TotalRecords(const std::vector<store::program_info>& records,
                    std::vector<Grouping> groupings) {
  Totals totals;
  totals.groupings = std::move(groupings);
  for (std::size_t at = 0; at < records.size(); ++at) {
    const store::program_info& record = records[at];
    std::string_view cost_text = FieldValue(record, kCostIndex);
    std::optional<Amount> cost = Amount::Parse(cost_text);
    if (cost_text.empty()) {
      ++totals.without_cost;
    } else if (!cost) {
      totals.not_plain.push_back({at + 1, base::Cp437ToUtf8(FieldValue(record, kTitleIndex)),
                                  base::Cp437ToUtf8(cost_text)});
    }
    Count(totals.all, cost);
    for (Grouping& grouping : totals.groupings) {
      // The first record with a value creates its tally; an empty value is a group too.
      Count(grouping.groups[std::string(FieldValue(record, grouping.field))], cost);
    }
  }
  return totals;
}

}  // namespace data_tool
