// The totals report gives and the HTML catalogue shows: how many records there are and what
// their costs add up to, in all and by the values of chosen fields. Only costs that are
// plain numbers are added up; the others are listed, never guessed at.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data_tool/cost.h"
#include "store/program_info.h"

namespace data_tool {

struct Tally {
  std::size_t records = 0;
  std::size_t priced = 0;  // records whose cost is a plain number
  Amount total;
};

struct Grouping {
  std::string heading;   // for a table: "Media"
  std::string_view key;  // for JSON: "media"
  std::size_t field;
  std::map<std::string, Tally> groups;  // by the field's bytes (code page 437)
};

// The field `field` as a grouping, its heading the field's name with a capital.
Grouping GroupingBy(std::size_t field);
// Media, computer type and publisher: what report totals unless told otherwise.
std::vector<Grouping> UsualGroupings();

struct NotPlain {
  std::size_t position;  // the record's place in the data file, from 1
  std::string title;     // UTF-8
  std::string cost;      // UTF-8
};

struct Totals {
  Tally all;
  std::vector<Grouping> groupings;
  std::vector<NotPlain> not_plain;
  std::size_t without_cost = 0;
};

// The totals of `records`, in all and by each of `groupings`.
Totals TotalRecords(const std::vector<store::program_info>& records,
                    std::vector<Grouping> groupings);

}  // namespace data_tool
