// The catalogue's search answered from its index finds what a walk of the list finds, record
// for record and in the same order, whatever appends, edits and removes came between searches.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "store/catalogue.h"
#include "store/field_match.h"
#include "store/list_segments.h"
#include "store/program_info.h"
#include "store/record_fields.h"
#include "store/record_list.h"
#include "support/search_oracle.h"

namespace {

using store::program_info;

// Few values, in mixed case and with the code page's accented capitals and small letters, so
// that keys match many records, case is folded, and a field's value often changes to another
// that hashes apart or to one equal to it but for case.
constexpr std::string_view kValues[] = {"",
                                        "Turbo",
                                        "TURBO",
                                        "turbo",
                                        "Turbo Ledger",
                                        "\x80"
                                        "a",
                                        "\x87"
                                        "A",
                                        "Ab",
                                        "aB",
                                        "3.5 HD",
                                        "3.5 hd",
                                        "CD-ROM"};

class Mutations {
 public:
  explicit Mutations(unsigned seed) : random_(seed) {}

  std::size_t Below(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
  }
  std::string_view Value() { return kValues[Below(std::size(kValues))]; }
  const store::RecordField& Field() { return store::kRecordFields[Below(store::kFieldCount)]; }
  program_info Record() {
    program_info record;
    for (const store::RecordField& field : store::kRecordFields) {
      field.member.store(record, Value());
    }
    return record;
  }

 private:
  std::mt19937 random_;
};

// What a search must find, from the list itself and the oracle of the search's comparison.
std::vector<const program_info*> Expected(const store::Catalogue& catalogue,
                                          const store::RecordField& field, std::string_view key) {
  std::vector<const program_info*> found;
  for (const program_info* node = catalogue.first(); node != nullptr; node = node->next) {
    if (testing_support::MatchesAsSearched(field, field.member.read(*node), key)) {
      found.push_back(node);
    }
  }
  return found;
}

struct MixCase {
  const char* name;
  std::size_t loaded;  // records the catalogue starts with, as a load gives them
  // Chances, out of their sum, of each step between two searches.
  int appends, edits, removes;
  std::size_t fields_searched;  // how many fields the searches cycle through
  std::size_t rounds;
};

// A loaded catalogue large enough to be indexed on several threads is among them; every
// field is searched in turn, so the index gives fields up and files them again.
const MixCase kMixes[] = {
    {"appends to an empty catalogue", 0, 1, 0, 0, 2, 400},
    {"edits of one field searched", 300, 1, 6, 1, 1, 400},
    {"removes until the index is dropped", 400, 1, 1, 8, 2, 400},
    {"every field in turn", 500, 2, 3, 2, store::kFieldCount, 600},
    {"a large load on threads", 150'000, 3, 3, 2, 3, 60},
};

TEST(SearchIndex, FindsWhatTheWalkFindsInListOrderAfterRandomChanges) {
  for (const MixCase& mix : kMixes) {
    SCOPED_TRACE(mix.name);
    Mutations random(20270104);
    store::Catalogue catalogue;
    std::vector<program_info*> nodes;
    {
      program_info* first = nullptr;
      store::ListBuilder list(first);
      for (std::size_t i = 0; i < mix.loaded; ++i) {
        list.AppendCopy(random.Record());
      }
      store::ListSegments segments;
      store::FindNodes(first, segments, [](const program_info&) { return false; });
      catalogue.ReplaceList(first, std::move(segments));
    }
    for (program_info* node = catalogue.first(); node != nullptr; node = node->next) {
      nodes.push_back(node);
    }
    const int steps = mix.appends + mix.edits + mix.removes;
    for (std::size_t round = 0; round < mix.rounds; ++round) {
      for (int change = 0; change < 3; ++change) {
        const int step = static_cast<int>(random.Below(static_cast<std::size_t>(steps)));
        if (step < mix.appends || nodes.empty()) {
          catalogue.Append(random.Record());
          nodes.clear();
          for (program_info* node = catalogue.first(); node != nullptr; node = node->next) {
            nodes.push_back(node);
          }
        } else if (step < mix.appends + mix.edits) {
          program_info& node = *nodes[random.Below(nodes.size())];
          program_info edited = node;
          random.Field().member.store(edited, random.Value());
          catalogue.Replace(node, edited);
        } else {
          const std::size_t at = random.Below(nodes.size());
          catalogue.Remove(*nodes[at]);
          nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(at));
        }
      }
      const store::RecordField& field = store::kRecordFields[round % mix.fields_searched];
      program_info key;
      field.member.store(key, random.Value());
      const std::string_view key_text = field.member.read(key);
      const store::FieldMatch match(field, key);
      const std::vector<const program_info*> expected = Expected(catalogue, field, key_text);
      store::ListSegments segments;
      ASSERT_EQ(
          store::FindNodes(catalogue.first(), segments,
                           [&match](const program_info& record) { return match.Matches(record); }),
          expected)
          << "the walk, round " << round << ", field " << field.export_name << ", key " << key_text;
      ASSERT_EQ(catalogue.Find(match), expected) << "the index, round " << round << ", field "
                                                 << field.export_name << ", key " << key_text;
    }
  }
}

}  // namespace
