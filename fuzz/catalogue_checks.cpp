// The data-file checks: loading, searching and saving, judged against the input itself.
#include "catalogue_checks.h"

#include <string>
#include <string_view>

#include "fuzz_session.h"
#include "screens/search.h"
#include "store/catalogue.h"
#include "store/record_fields.h"
#include "support/search_oracle.h"

namespace fuzzing {

// The caller owns the list and frees it with store::Remove. An input shorter than one record gives
// null, which the callers have to expect.
store::program_info* LoadInput(const std::uint8_t* data, std::size_t size) {
  WriteWholeFile(store::kDataFilePath, data, size);
  store::program_info* first = nullptr;
  Require(store::ReadDataFile(first).ok(), "the data file is read");
  std::size_t records = 0;
  for (const store::program_info* node = first; node != nullptr; node = node->next) {
    ++records;
  }
  // The division rounds down, so a piece of a record at the end of the input must not become a
  // node.
  Require(records == size / store::kRecordSize, "every whole record is loaded");
  return first;
}

// `first` must not be null. Counting starts at 0: in a list of three, 1 gives the second record
// and 5 gives the third.
const store::program_info* NthRecord(const store::program_info* first, std::size_t n) {
  const store::program_info* node = first;
  for (std::size_t i = 0; i < n && node->next != nullptr; ++i) {
    node = node->next;
  }
  return node;
}

void SearchEveryField(store::program_info* first, const std::uint8_t* data, std::size_t size) {
  if (first == nullptr) {
    return;
  }
  std::size_t at = 0;
  for (const store::RecordField& field : store::kRecordFields) {
    // Each field takes the next input byte as its record number, starting again at the front when
    // the input runs out. A byte reaches no further than 255, so later records are never picked as
    // the key.
    const store::program_info& key = *NthRecord(first, size > 0 ? data[at++ % size] : 0);
    const std::string_view wanted = field.member.read(key);
    store::program_info* matches = screens::FindMatches(first, field.letter, key);
    bool found_key = false;
    for (const store::program_info* match = matches; match != nullptr; match = match->next) {
      Require(testing_support::MatchesAsSearched(field, field.member.read(*match), wanted),
              "every match equals the key in the field searched");
      // Matches are nodes of their own, so the key's record is recognised by its encoded bytes and
      // not by its address. An identical duplicate counts as well.
      found_key = found_key || store::EncodeRecord(*match) == store::EncodeRecord(key);
    }
    Require(found_key, "the record the key came from is among the matches");
    store::Remove(matches);
  }
}

// The list must be as LoadInput returned it, and the data the same input, because the expected
// file is built from the input alone.
void CheckSave(store::program_info* first, const std::uint8_t* data, std::size_t size) {
  Require(store::WriteDataFile(first).ok(), "the catalogue is saved");
  const std::size_t whole = size / store::kRecordSize * store::kRecordSize;
  std::string expected(reinterpret_cast<const char*>(data), whole);
  // Starts at the first record's link area and steps from one to the next. Each replacement is as
  // long as what it replaces, so the later offsets stay right.
  for (std::size_t at = store::kTextSize; at < expected.size(); at += store::kRecordSize) {
    expected.replace(at, store::kRecordSize - store::kTextSize,
                     store::kRecordSize - store::kTextSize, '\0');
  }
  Require(ReadWholeFile(store::kDataFilePath) == expected,
          "a save writes back the whole records read, link areas zero");
}

}  // namespace fuzzing
