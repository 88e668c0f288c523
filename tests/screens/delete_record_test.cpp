// Removing a record: the picker, the Yes/No question, the unlinking of the first, a middle,
// the last and the only node with the links checked both ways, and the "Not Deleted" notice.
#include "screens/delete_record.h"

#include <ostream>
#include <string>
#include <vector>

#include "input/event.h"
#include "screens/record_screen_test.h"
#include "support/case_name.h"
#include "support/store_files.h"

namespace {

using platform::BLACK;
using platform::DARKGRAY;
using platform::WHITE;
using testing_support::FilledCatalogue;
using testing_support::MakeRecord;

// Removes records from a doubly linked list and reads what is left in both directions, so that a
// link mended on one side only is noticed. TitlesForwards follows `next` from the first node, and
// TitlesBackwards follows `prev` from the last. The fixture queues the picking of a record and a
// check of the question; each test adds the answer and then calls DelData, which plays the queue.
// Yes must unlink just the picked node, while No and Escape must leave the list as it was.
std::vector<std::string> TitlesForwards(const store::program_info* first) {
  std::vector<std::string> titles;
  for (; first != nullptr; first = first->next) {
    titles.push_back(first->title);
  }
  return titles;
}

// From the last node back along `prev`, given in the forward order again.
std::vector<std::string> TitlesBackwards(const store::program_info* first) {
  const store::program_info* last = first;
  // An empty list leaves `last` null, so both loops are skipped and the result is empty.
  while (last != nullptr && last->next != nullptr) {
    last = last->next;
  }
  std::vector<std::string> titles;
  for (; last != nullptr; last = last->prev) {
    // Inserting at the front turns the walk round: C, B, A comes out as A, B, C and can be
    // compared with the forward titles.
    titles.insert(titles.begin(), last->title);
  }
  return titles;
}

class DeleteRecordTest : public RecordScreenTest {
 protected:
  // Picks the record `steps` Next presses from the first, then the question appears.
  void PickAndExpectQuestion(int steps) {
    WhenWaiting([] {
      EXPECT_TRUE(TextIs(CentredLeft("Remove Record", 342), 107, "Remove Record", WHITE, DARKGRAY));
    });
    // With `steps` at 0 no Next is pressed and the first record is taken.
    for (int i = 0; i < steps; ++i) {
      script().Ctrl('N');
    }
    script().Ctrl('S');
    // Queues only the check. The caller must script the answer next, or the question is left
    // without one.
    WhenWaiting([] {
      EXPECT_TRUE(TextIs(CentredLeft("Delete record"), 191, "Delete record", WHITE, DARKGRAY));
      EXPECT_TRUE(
          TextIs(CentredLeft("Are you sure you wish to"), 220, "Are you sure you wish to", BLACK));
      EXPECT_TRUE(TextIs(CentredLeft("delete this record?"), 235, "delete this record?", BLACK));
    });
  }
};

// A list, the record to remove and the titles expected to remain; `picked` counts from 0, as it is
// the number of Next presses.
struct RemoveCase {
  const char* name;
  std::vector<std::string> titles;
  int picked;
  std::vector<std::string> left;
};

// Lets GoogleTest name the case in its messages instead of dumping the bytes of the struct.
void PrintTo(const RemoveCase& c, std::ostream* out) {
  *out << c.name;
}

class DeleteRecordYesTest : public DeleteRecordTest,
                            public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(DeleteRecordYesTest, YesUnlinksThePickedNode) {
  const RemoveCase& c = GetParam();
  FilledCatalogue catalogue;
  for (const std::string& title : c.titles) {
    catalogue.Append(MakeRecord(title.c_str()));
  }
  PickAndExpectQuestion(c.picked);
  script().Ctrl('Y');

  screens::DelData(catalogue);

  EXPECT_EQ(script().Pending(), 0u);
  EXPECT_EQ(TitlesForwards(catalogue.first()), c.left);
  EXPECT_EQ(TitlesBackwards(catalogue.first()), c.left);
  // Removing the only record leaves no first node to look at.
  if (catalogue.first() != nullptr) {
    EXPECT_EQ(catalogue.first()->prev, nullptr);
  }
  catalogue.Nodes();  // checks every prev link on the way
  ExpectScreenAsBefore();
  EXPECT_TRUE(PointerVisible());
}

// The four places need different links mended: the first moves the start of the list, a middle one
// joins two neighbours, the last ends the list earlier, and the only one empties it.
INSTANTIATE_TEST_SUITE_P(Places, DeleteRecordYesTest,
                         ::testing::Values(RemoveCase{"First", {"A", "B", "C"}, 0, {"B", "C"}},
                                           RemoveCase{"Middle", {"A", "B", "C"}, 1, {"A", "C"}},
                                           RemoveCase{"Last", {"A", "B", "C"}, 2, {"A", "B"}},
                                           RemoveCase{"Only", {"A"}, 0, {}}),
                         testing_support::CaseName{});

struct NoCase {
  const char* name;
  bool escape;
};

void PrintTo(const NoCase& c, std::ostream* out) {
  *out << c.name;
}

class DeleteRecordNoTest : public DeleteRecordTest, public ::testing::WithParamInterface<NoCase> {};

TEST_P(DeleteRecordNoTest, NoOrEscapeShowsNotDeletedAndKeepsTheRecord) {
  FilledCatalogue catalogue({MakeRecord("A"), MakeRecord("B")});
  // Remembers the nodes themselves, so that a record removed and put back as a copy would not
  // pass.
  const auto nodes = catalogue.Nodes();
  // One Next press picks "B", the last of the two.
  PickAndExpectQuestion(1);
  if (GetParam().escape) {
    script().Key(input::kEscapeKey);
  } else {
    // The same key that means Next in the picker answers No here, so its place in the script
    // decides its meaning.
    script().Ctrl('N');
  }
  WhenWaiting([] {
    EXPECT_TRUE(TextIs(CentredLeft("Not Deleted"), 191, "Not Deleted", WHITE, DARKGRAY));
    EXPECT_TRUE(TextIs(CentredLeft("Your record was not removed."), 232,
                       "Your record was not removed.", BLACK));
    // The OK button stands at 320 - 32 with its caption centred in its 64 pixels.
    EXPECT_TRUE(TextIs(CentredLeft("OK", 320 - 32 + 32), 164 + 108 + 12, "OK", BLACK));
  });
  // Enter closes the notice, which has to go before the screen can be as it was.
  script().Key(input::kEnterKey);

  screens::DelData(catalogue);

  EXPECT_EQ(script().Pending(), 0u);
  EXPECT_EQ(catalogue.Nodes(), nodes);
  EXPECT_EQ(TitlesBackwards(catalogue.first()), (std::vector<std::string>{"A", "B"}));
  ExpectScreenAsBefore();
  EXPECT_TRUE(PointerVisible());
}

INSTANTIATE_TEST_SUITE_P(Answers, DeleteRecordNoTest,
                         ::testing::Values(NoCase{"No", false}, NoCase{"Escape", true}),
                         testing_support::CaseName{});

}  // namespace
