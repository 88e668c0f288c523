// The search: every field by whole-field equality ignoring case (media by exact name), the
// key cut to the field's width, the browser over the matches only, the not-found box, and
// the ways to call it off. The catalogue is never changed.
#include "screens/search.h"

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "input/event.h"
#include "screens/record_screen_test.h"
#include "store/catalogue.h"
#include "store/list_segments.h"
#include "support/case_name.h"
#include "support/field_dialog_clicks.h"
#include "support/store_files.h"

namespace {

using platform::BLACK;
using platform::DARKGRAY;
using platform::RED;
using platform::WHITE;
using testing_support::FieldClickY;
using testing_support::FilledCatalogue;
using testing_support::kFieldClickX;
using testing_support::MakeRecord;

class SearchTest : public RecordScreenTest {
 protected:
  SearchTest()
      : catalogue_({
            MakeRecord("Windows", "Microsoft", "Operating System", "IBM", "3.11", "3.5 HD", "1993",
                       "107.25"),
            MakeRecord("windows", "Acme", "Game", "ibm", "1.0", "Hard Drive", "1990", ""),
            MakeRecord("Windows NT", "MICROSOFT", "operating system", "Amiga", "3.1", "CD-ROM", "",
                       "99"),
            MakeRecord("Deluxe Paint", "", "Graphics", "Amiga", "", "5.25 DD", "1988", "50"),
            MakeRecord("ABCDEFGHIJKLMNOPQRS", "Long", "Tool", "Mac", "2", "3.5 DD", "1993", "10"),
        }) {}

  void SetUp() override {
    RecordScreenTest::SetUp();
    for (const store::program_info* node : catalogue_.Nodes()) {
      nodes_before_.push_back(node);
      bytes_before_.push_back(testing_support::RecordFileBytes({*node}));
    }
  }

  // The browser shows exactly this title: nothing red after it.
  static void ExpectTitle(const std::string& title) {
    // The engraved frame at x 443 runs under a long title.
    EXPECT_TRUE(TextIs(296, 135, title, RED, kAnyPaper));
    EXPECT_TRUE(NoPixelOf(296 + 8 * static_cast<int>(title.size()), 135, 451, 142, RED));
  }

  // Scripts the browser over the matches: each title in turn with Next, a Next more at the
  // last one (which stays), a Prev back when there are two or more, then Cancel.
  void ExpectBrowsed(const std::vector<std::string>& titles) {
    for (const std::string& title : titles) {
      WhenWaiting([title] { ExpectTitle(title); });
      script().Ctrl('N');
    }
    WhenWaiting([last = titles.back()] { ExpectTitle(last); });
    if (titles.size() > 1) {
      script().Ctrl('P');
      WhenWaiting([before = titles[titles.size() - 2]] { ExpectTitle(before); });
    }
    script().Key(input::kEscapeKey);
  }

  // The not-found box is on the screen; Enter closes it.
  void ExpectNotFound() {
    WhenWaiting([] {
      EXPECT_TRUE(TextIs(CentredLeft("Bad search:"), 191, "Bad search:", WHITE, DARKGRAY));
      EXPECT_TRUE(TextIs(CentredLeft("Not Found!"), 220, "Not Found!", BLACK));
      EXPECT_TRUE(TextIs(CentredLeft("Try again."), 235, "Try again.", BLACK));
    });
    script().Key(input::kEnterKey);
  }

  // Same nodes, same links, same bytes as before the search.
  void ExpectCatalogueUnchanged() const {
    const std::vector<const store::program_info*> nodes = catalogue_.Nodes();
    ASSERT_EQ(nodes, nodes_before_);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      EXPECT_EQ(testing_support::RecordFileBytes({*nodes[i]}), bytes_before_[i]) << "record " << i;
    }
  }

  FilledCatalogue catalogue_;
  std::vector<const store::program_info*> nodes_before_;
  std::vector<std::string> bytes_before_;
};

struct TextCase {
  const char* name;
  char field;  // the letter of the field picked in the field dialog
  const char* caption;
  const char* prompt;
  const char* key;
  std::vector<std::string> found;  // empty: the not-found box
};

void PrintTo(const TextCase& c, std::ostream* out) {
  *out << c.name;
}

class SearchTextTest : public SearchTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(SearchTextTest, FindsTheRecordsWhoseWholeFieldEqualsTheKey) {
  const TextCase& c = GetParam();
  script().Click(kFieldClickX, FieldClickY(c.field));
  WhenWaiting([&] {
    EXPECT_TRUE(TextIs(CentredLeft(c.caption), 191, c.caption, WHITE, DARKGRAY));
    EXPECT_TRUE(TextIs(CentredLeft(c.prompt), 232, c.prompt, BLACK));
  });
  script().Text(c.key).Key(input::kEnterKey);
  if (c.found.empty()) {
    ExpectNotFound();
  } else {
    ExpectBrowsed(c.found);
  }

  screens::SearchRecord(catalogue_);

  EXPECT_EQ(script().Pending(), 0u);
  ExpectScreenAsBefore();
  EXPECT_TRUE(PointerVisible());
  ExpectCatalogueUnchanged();
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SearchTextTest,
    ::testing::Values(
        TextCase{"TitleInAnyCase",
                 'T',
                 "Search: Title",
                 "Enter title name:",
                 "WINDOWS",
                 {"Windows", "windows"}},
        TextCase{"TitleIsNoPrefixSearch", 'T', "Search: Title", "Enter title name:", "Win", {}},
        TextCase{"LongTitleKeyIsCutTo19",
                 'T',
                 "Search: Title",
                 "Enter title name:",
                 "ABCDEFGHIJKLMNOPQRSTUVWXY",
                 {"ABCDEFGHIJKLMNOPQRS"}},
        TextCase{"Publisher",
                 'L',
                 "Search: Publisher",
                 "Enter publisher name:",
                 "microsoft",
                 {"Windows", "Windows NT"}},
        TextCase{"EmptyPublisher",
                 'L',
                 "Search: Publisher",
                 "Enter publisher name:",
                 "",
                 {"Deluxe Paint"}},
        // Amiga sorts before IBM but is another computer.
        TextCase{"ComputerByEquality",
                 'C',
                 "Search: Computer",
                 "Enter computer type:",
                 "IBM",
                 {"Windows", "windows"}},
        TextCase{"ComputerInAnyCase",
                 'C',
                 "Search: Computer",
                 "Enter computer type:",
                 "amiga",
                 {"Windows NT", "Deluxe Paint"}},
        TextCase{"ComputerSortingAfterEverything",
                 'C',
                 "Search: Computer",
                 "Enter computer type:",
                 "Z",
                 {}},
        TextCase{"VersionWholeField",
                 'V',
                 "Search: Version",
                 "Enter program version:",
                 "3.1",
                 {"Windows NT"}},
        TextCase{"SoftwareType",
                 'Y',
                 "Search: Type",
                 "Enter program type:",
                 "OPERATING SYSTEM",
                 {"Windows", "Windows NT"}},
        TextCase{"Copyright",
                 'R',
                 "Search: Copyright",
                 "Enter copyright date:",
                 "1993",
                 {"Windows", "ABCDEFGHIJKLMNOPQRS"}},
        TextCase{"EmptyCopyright",
                 'R',
                 "Search: Copyright",
                 "Enter copyright date:",
                 "",
                 {"Windows NT"}},
        TextCase{"CostAsText", 'S', "Search: Cost", "Enter program price:", "99", {"Windows NT"}},
        TextCase{
            "CostWithDollarIsOtherText", 'S', "Search: Cost", "Enter program price:", "$99", {}},
        TextCase{"EmptyCost", 'S', "Search: Cost", "Enter program price:", "", {"windows"}}),
    testing_support::CaseName{});

TEST_F(SearchTest, MediaMatchesTheExactName) {
  script().Click(kFieldClickX, FieldClickY('M'));
  WhenWaiting([] {
    EXPECT_TRUE(TextIs(CentredLeft("Search: Media", 374), 127, "Search: Media", WHITE, DARKGRAY));
  });
  script().Ctrl('F');
  ExpectBrowsed({"windows"});

  screens::SearchRecord(catalogue_);

  ExpectScreenAsBefore();
  ExpectCatalogueUnchanged();
}

TEST_F(SearchTest, MediaWithNoRecordGivesTheNotFoundBox) {
  script().Click(kFieldClickX, FieldClickY('M')).Ctrl('C');
  ExpectNotFound();

  screens::SearchRecord(catalogue_);

  EXPECT_EQ(script().Pending(), 0u);
  ExpectScreenAsBefore();
}

TEST_F(SearchTest, CancelAnywhereEndsSilently) {
  // Cancel in the field dialog, Escape in the entry window, Cancel after typing.
  script().Key(input::kEscapeKey);
  screens::SearchRecord(catalogue_);
  script().Click(kFieldClickX, FieldClickY('T')).Key(input::kEscapeKey);
  screens::SearchRecord(catalogue_);
  script().Click(kFieldClickX, FieldClickY('S')).Text("107.25").Ctrl('C');
  screens::SearchRecord(catalogue_);

  EXPECT_EQ(script().Pending(), 0u);
  ExpectScreenAsBefore();
  EXPECT_TRUE(PointerVisible());
  ExpectCatalogueUnchanged();
}

TEST_F(SearchTest, EmptyCatalogueFindsNothing) {
  script().Click(kFieldClickX, FieldClickY('T')).Key(input::kEnterKey);
  ExpectNotFound();

  store::Catalogue empty;
  screens::SearchRecord(empty);

  EXPECT_EQ(script().Pending(), 0u);
  ExpectScreenAsBefore();
}

TEST_F(SearchTest, NotFoundBoxClosesWithEscapeToo) {
  WhenWaiting([] { EXPECT_TRUE(TextIs(280, 220, "Not Found!", BLACK)); });
  script().Key(input::kEscapeKey);

  screens::NotFound();

  ExpectScreenAsBefore();
}

// The titles of a result list, which is freed.
std::vector<std::string> TitlesOf(store::program_info* results) {
  std::vector<std::string> titles;
  for (const store::program_info* node = results; node != nullptr; node = node->next) {
    titles.emplace_back(store::FieldText(node->title));
  }
  store::Remove(results);
  return titles;
}

// The capital and small letter of each case pair the code page holds; every other byte is
// a case of its own.
std::vector<std::pair<int, int>> CasePairs() {
  std::vector<std::pair<int, int>> pairs;
  for (int capital = 'A'; capital <= 'Z'; ++capital) {
    pairs.emplace_back(capital, capital - 'A' + 'a');
  }
  // Ç ç, Ü ü, É é, Ä ä, Å å, Æ æ, Ö ö, Ñ ñ, Σ σ, Φ φ
  pairs.insert(pairs.end(), {{0x80, 0x87},
                             {0x9A, 0x81},
                             {0x90, 0x82},
                             {0x8E, 0x84},
                             {0x8F, 0x86},
                             {0x92, 0x91},
                             {0x99, 0x94},
                             {0xA5, 0xA4},
                             {0xE4, 0xE5},
                             {0xE8, 0xED}});
  return pairs;
}

bool SameLetter(int a, int b) {
  for (const auto& [capital, small] : CasePairs()) {
    if ((a == capital || a == small) && (b == capital || b == small)) {
      return true;
    }
  }
  return a == b;
}

// Every byte against every byte: a one-byte key finds exactly the records whose one-byte
// title is the same byte or the other case of the same letter, accented letters included.
TEST(SearchMatching, CaseIsIgnoredOverEveryByteForTheCodePagesLetters) {
  FilledCatalogue catalogue;
  for (int byte = 0; byte < 256; ++byte) {
    store::program_info record;
    record.title[0] = static_cast<char>(byte);  // byte 0: the empty title
    catalogue.Append(record);
  }
  for (int key_byte = 0; key_byte < 256; ++key_byte) {
    store::program_info key;
    key.title[0] = static_cast<char>(key_byte);
    std::vector<std::string> expected;
    for (int byte = 0; byte < 256; ++byte) {
      if (SameLetter(byte, key_byte)) {
        expected.emplace_back(byte == 0 ? "" : std::string(1, static_cast<char>(byte)));
      }
    }
    EXPECT_EQ(TitlesOf(screens::FindMatches(catalogue, 'T', key)), expected)
        << "key byte " << key_byte;
    EXPECT_EQ(TitlesOf(screens::FindMatches(catalogue.first(), 'T', key)), expected)
        << "key byte " << key_byte << ", walked";
  }
}

// A field is compared up to its first NUL and never past its width, whatever follows.
TEST(SearchMatching, OnlyTheFieldsOwnTextCounts) {
  store::program_info full;  // a title without a NUL, as a damaged file may hold
  std::memset(full.title, 'A', sizeof full.title);
  store::program_info tail = MakeRecord("Ab");
  std::memcpy(tail.title + 3, "junk", 4);  // bytes after the NUL
  FilledCatalogue catalogue({full, tail});

  struct Case {
    std::string key;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {std::string(20, 'a'), {std::string(20, 'A')}},  // the whole width, no NUL either
      {std::string(19, 'a'), {}},                      // one short of the width
      {"aB", {"Ab"}},
      {"abjunk", {}},
      {"a", {}},
  };
  for (const Case& c : cases) {
    store::program_info key;
    std::memcpy(key.title, c.key.data(), c.key.size());
    EXPECT_EQ(TitlesOf(screens::FindMatches(catalogue, 'T', key)), c.found) << "key " << c.key;
    EXPECT_EQ(TitlesOf(screens::FindMatches(catalogue.first(), 'T', key)), c.found)
        << "key " << c.key << ", walked";
  }
}

// A large catalogue loaded with its segments has its index built on several threads: the
// matches are the same records, in the same order, as one walk finds, before and after
// records are removed.
TEST(SearchOverSegments, FindsWhatOneWalkFindsInListOrder) {
  constexpr std::size_t kRecords = 200'000;  // some 25 segments, so several threads
  store::program_info* first = nullptr;
  {
    store::ListBuilder list(first);
    for (std::size_t i = 0; i < kRecords; ++i) {
      store::program_info record = MakeRecord(i % 2 == 0 ? "Turbo Ledger" : "Other");
      if (i % 6 == 0) {
        store::StoreField(record.title, "TURBO ledger");
      }
      store::StoreField(record.publisher, std::to_string(i));
      list.AppendCopy(record);
    }
  }
  // The segments a load notes, found by one walk.
  store::ListSegments segments;
  store::FindNodes(first, segments, [](const store::program_info&) { return false; });
  ASSERT_EQ(segments.size(), (kRecords + store::ListSegments::kNodesPerSegment - 1) /
                                 store::ListSegments::kNodesPerSegment);
  store::Catalogue catalogue;
  catalogue.ReplaceList(first, std::move(segments));

  store::program_info key;
  store::StoreField(key.title, "turbo LEDGER");
  // The positions of the matches, from their publisher field.
  const auto positions = [](store::program_info* results) {
    std::vector<std::string> found;
    for (const store::program_info* node = results; node != nullptr; node = node->next) {
      found.emplace_back(store::FieldText(node->publisher));
    }
    store::Remove(results);
    return found;
  };
  const std::vector<std::string> walked =
      positions(screens::FindMatches(catalogue.first(), 'T', key));
  ASSERT_EQ(walked.size(), kRecords / 2);
  EXPECT_EQ(positions(screens::FindMatches(catalogue, 'T', key)), walked);

  // Every third record goes, the first node and a segment's start among them.
  std::vector<std::string> kept;
  std::size_t index = 0;
  for (store::program_info* node = catalogue.first(); node != nullptr; ++index) {
    store::program_info* next = node->next;
    if (index % 3 == 0) {
      catalogue.Remove(*node);
    } else if (index % 2 == 0) {
      kept.push_back(std::to_string(index));
    }
    node = next;
  }
  EXPECT_EQ(positions(screens::FindMatches(catalogue, 'T', key)), kept);
  EXPECT_EQ(positions(screens::FindMatches(catalogue.first(), 'T', key)), kept);
}

}  // namespace
