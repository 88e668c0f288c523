// The three-way merge and the diff under it, on catalogues written as letters: each letter
// is one record (titled by it), so "AxC" is three records whose middle one differs from the
// "ABC" it came from.
#include "store/catalogue_merge.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "store/catalogue_diff.h"
#include "support/case_name.h"
#include "support/store_files.h"

namespace {

using store::MergeSide;
using store::RecordDigest;

// Each letter becomes the digest of a record whose title is that letter and nothing else, so equal
// letters give equal digests and an empty string gives an empty catalogue.
std::vector<RecordDigest> Digests(const std::string& letters) {
  std::vector<RecordDigest> digests;
  for (char letter : letters) {
    const char title[2] = {letter, '\0'};
    digests.push_back(store::DigestRecord(testing_support::MakeRecord(title)));
  }
  return digests;
}

// In the rows below, `theirs_changes` is the number of records in which `merged` differs from
// `mine`, a replaced record counting once: from "ABC" to "AyC" is 1. `kept_both` counts the base
// records at a place that the two sides changed differently: "AxC" and "AyC" both replaced B, so
// 1, and "AxyzE" and "AxwzE" both replaced BCD, so 3.
struct MergeCase {
  const char* name;
  const char* base;
  const char* mine;
  const char* theirs;
  const char* merged;
  std::size_t theirs_changes;
  std::size_t kept_both;
};

const MergeCase kMergeCases[] = {
    {"NothingAnywhere", "", "", "", "", 0, 0},
    {"EmptyBaseBothAdded", "", "AB", "CD", "CDAB", 2, 0},
    {"EmptyBaseTheSameAdded", "", "AB", "AB", "AB", 0, 0},
    {"MineOnlyChanged", "ABC", "AxCD", "ABC", "AxCD", 0, 0},
    {"TheirsOnlyChanged", "ABC", "ABC", "AyC", "AyC", 1, 0},
    {"EverythingRemovedInMine", "ABC", "", "ABC", "", 0, 0},
    {"EverythingRemovedInTheirs", "ABC", "ABC", "", "", 3, 0},
    {"EverythingRemovedInMineOneEditedInTheirs", "ABCD", "", "AxCD", "AxCD", 4, 4},
    {"SameRecordEditedOnBothSides", "ABC", "AxC", "AyC", "AyxC", 1, 2},
    {"EditAgainstRemoval", "ABC", "AC", "AxC", "AxC", 1, 1},
    {"SameRecordEditedAlike", "ABC", "AxC", "AxC", "AxC", 0, 0},
    {"DifferentRecordsEdited", "ABCD", "xBCD", "ABCy", "xBCy", 1, 0},
    {"AddedAtBothEnds", "BC", "ABC", "BCE", "ABCE", 1, 0},
    {"BothAddedAtTheEnd", "AB", "ABC", "ABD", "ABDC", 1, 0},
    {"TheirsRemovedMineAdded", "ABC", "ABCD", "AC", "ACD", 1, 0},
    {"BlocksReorderedInMineTheirsAppended", "ABCD", "CDAB", "ABCDE", "CDEAB", 1, 0},
    {"RepeatedRecords", "AAAA", "AAAAA", "AAA", "AAAA", 1, 0},
    {"EditsThatShareTheirEnds", "ABCDE", "AxyzE", "AxwzE", "AxwyzE", 1, 2},
    // What both added beside a stretch one of them replaced is kept once.
    {"BothAppendedTheSameTheirsRemovedTheLast", "ABC", "ABCN", "ABN", "ABN", 1, 0},
    {"BothInsertedTheSameTheirsRemovedTheNext", "ABC", "ANBC", "ANC", "ANC", 1, 0},
    {"EmptyBaseBothAddedSomeAlike", "", "ANB", "CND", "CANDB", 2, 0},
    {"OneOfARunRemovedOnBothSides", "ABBBC", "ABBC", "ABBCx", "ABBCx", 1, 0},
    // An edit both sides made within a run of repeated records, which two shortest
    // alignments could place at different records of the run: it is one change, as git
    // merges it, neither written twice nor losing a record.
    {"ARunGrownAlikeBesideAReplacementBothMade", "BEECAD", "CEEEDCAD", "CEEECAD", "CEEEDCAD", 0, 0},
    {"AReplacementInARunBothMade", "CECDCAACA", "CECDBAAACA", "CECDBAAADCA", "CECDBAAADCA", 1, 0},
    {"AnEditInARunBothMadeAmongOthers", "BBABABBBDDCE", "DBBABABEBDECE", "DBzABABEBDDCBEA",
     "DBzABABEBDECBEA", 3, 0},
};

class Merge : public testing::TestWithParam<MergeCase> {};

TEST_P(Merge, KeepsEveryChangeOfBothSides) {
  const MergeCase& c = GetParam();
  const std::string mine = c.mine;
  const std::string theirs = c.theirs;
  const store::CatalogueMerge merge =
      store::MergeCatalogues(Digests(c.base), Digests(mine), Digests(theirs));
  std::string merged;
  for (const store::MergedRecord& record : merge.records) {
    // A merged record is a side and an index into that side's catalogue, which is also the place
    // of its letter in the string. `at` throws on an index past the end, so a wrong one fails the
    // test.
    merged += record.side == MergeSide::kMine ? mine.at(record.index) : theirs.at(record.index);
  }
  EXPECT_EQ(merged, c.merged) << c.name;
  EXPECT_EQ(merge.theirs_changes, c.theirs_changes) << c.name;
  EXPECT_EQ(merge.kept_both, c.kept_both) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Merge, testing::ValuesIn(kMergeCases), testing_support::CaseName());

// The diff finds a few scattered changes in a large catalogue of distinct records exactly.
TEST(RecordDiff, FindsScatteredChangesInALargeCatalogue) {
  std::vector<RecordDigest> left;
  for (int i = 0; i < 50000; ++i) {
    left.push_back(store::DigestRecord(testing_support::MakeRecord(std::to_string(i).c_str())));
  }
  std::vector<RecordDigest> right = left;
  // The edits go from the back to the front, so each position still means the same record as in
  // `left`.
  right.erase(right.begin() + 40000);
  right[20000] = store::DigestRecord(testing_support::MakeRecord("edited"));
  right.insert(right.begin() + 100, store::DigestRecord(testing_support::MakeRecord("new")));
  // A hunk is a range in `left` followed by one in `right`, ends excluded. The insertion at 100
  // has an empty left range and moves everything after it by one, hence 20000 against 20001; the
  // removal at 40000 has an empty right range.
  const std::vector<store::RecordHunk> expected = {
      {100, 100, 100, 101}, {20000, 20001, 20001, 20002}, {40000, 40001, 40001, 40001}};
  EXPECT_EQ(store::DiffRecords(left, right), expected);
}

// 100 packages held 11 times each, as 11 copies of the list or as 11 copies of each package
// in a row: repeated records align by their places, so two edits are two changes and a merge
// of 2 edits against 1 writes the 1,100 records with all three.
TEST(RecordDiff, AlignsRepeatedRecordsByTheirPlaces) {
  for (const bool copies_in_a_row : {false, true}) {
    std::vector<RecordDigest> base;
    for (int i = 0; i < 1100; ++i) {
      const int package = copies_in_a_row ? i / 11 : i % 100;
      base.push_back(
          store::DigestRecord(testing_support::MakeRecord(std::to_string(package).c_str())));
    }
    const auto edited = [](const char* title) {
      return store::DigestRecord(testing_support::MakeRecord(title));
    };
    // The edits lie near both ends, so that between them over a thousand records repeat.
    std::vector<RecordDigest> mine = base;
    mine[3] = edited("mine 1");
    mine[1096] = edited("mine 2");
    std::vector<RecordDigest> theirs = base;
    theirs[550] = edited("theirs");
    const std::vector<store::RecordHunk> expected = {{3, 4, 3, 4}, {1096, 1097, 1096, 1097}};
    EXPECT_EQ(store::DiffRecords(base, mine), expected) << copies_in_a_row;

    const store::CatalogueMerge merge = store::MergeCatalogues(base, mine, theirs);
    std::vector<RecordDigest> merged;
    for (const store::MergedRecord& record : merge.records) {
      merged.push_back(record.side == MergeSide::kMine ? mine[record.index] : theirs[record.index]);
    }
    std::vector<RecordDigest> all_three = mine;
    all_three[550] = theirs[550];
    EXPECT_EQ(merged.size(), all_three.size()) << copies_in_a_row;
    EXPECT_TRUE(merged == all_three) << copies_in_a_row;
    EXPECT_EQ(merge.theirs_changes, 1u) << copies_in_a_row;
    EXPECT_EQ(merge.kept_both, 0u) << copies_in_a_row;
  }
}

// Two versions that share little but their few records, far past the edits the search takes
// before it settles: the hunks still turn one into the other, records outside them matching.
TEST(RecordDiff, VersionsWithManyChangesStillTurnIntoEachOther) {
  std::mt19937 random(7);
  const auto version = [&random] {
    std::string letters;
    for (int i = 0; i < 4000; ++i) {
      letters += "ABC"[random() % 3];
    }
    return letters;
  };
  const std::string left = version();
  const std::string right = version();
  std::string rebuilt;
  std::size_t left_at = 0;
  for (const store::RecordHunk& hunk : store::DiffRecords(Digests(left), Digests(right))) {
    ASSERT_EQ(left.substr(left_at, hunk.left_begin - left_at),
              right.substr(rebuilt.size(), hunk.left_begin - left_at));
    rebuilt += left.substr(left_at, hunk.left_begin - left_at);
    ASSERT_EQ(rebuilt.size(), hunk.right_begin);
    rebuilt += right.substr(hunk.right_begin, hunk.right_end - hunk.right_begin);
    left_at = hunk.left_end;
  }
  rebuilt += left.substr(left_at);
  EXPECT_EQ(rebuilt, right);
}

// Records that differ only in their link area are the same record.
TEST(RecordDigest, IgnoresTheLinkArea) {
  store::RecordBytes record = store::EncodeRecord(testing_support::MakeRecord("Same"));
  const RecordDigest before = store::DigestRecord(record.data());
  record[store::kRecordSize - 1] = 7;
  EXPECT_EQ(store::DigestRecord(record.data()), before);
  record[0] = 7;
  EXPECT_NE(store::DigestRecord(record.data()), before);
}

}  // namespace
