// Adding a record: the prompts in their order with their texts, the pointer hidden over the
// prompts and shown for the media buttons, entries cut to their fields, the record last.
#include "screens/add_record.h"

#include <string>

#include "input/event.h"
#include "screens/record_screen_test.h"
#include "support/store_files.h"

namespace {

using platform::BLACK;
using platform::DARKGRAY;
using platform::WHITE;
using testing_support::FilledCatalogue;
using testing_support::MakeRecord;
using testing_support::RecordFileBytes;

// Plays a whole session of adding a record against a script. A test first queues what the user
// does, with checks that run when the program next waits for input, and only then calls AddData,
// which uses the queue up. Prompt and Media each queue one check and its answer, and Answers
// strings them together in the order the program asks. Afterwards the test looks at the
// catalogue's nodes and at the screen.
class AddRecordTest : public RecordScreenTest {
 protected:
  // The next prompt window shows "Add new data" and these two lines, with the pointer
  // hidden; `entry` is typed into it and Enter ends it.
  void Prompt(const char* line1, const char* line2, const std::string& entry) {
    // The check runs later, inside AddData, and holds only the two pointers, so the texts must
    // live until then. String literals do.
    WhenWaiting([line1, line2] {
      EXPECT_TRUE(TextIs(CentredLeft("Add new data"), 191, "Add new data", WHITE, DARKGRAY));
      EXPECT_TRUE(TextIs(CentredLeft(line1), 220, line1, BLACK));
      EXPECT_TRUE(TextIs(CentredLeft(line2), 235, line2, BLACK));
      EXPECT_FALSE(PointerVisible());
    });
    script().Text(entry).Key(input::kEnterKey);
  }

  // The media dialog comes next, with the pointer shown; `letter` presses a button.
  void Media(char letter) {
    WhenWaiting([] {
      // This dialog is centred on column 374, unlike the prompt windows.
      EXPECT_TRUE(
          TextIs(CentredLeft("Add new dataMedia", 374), 127, "Add new dataMedia", WHITE, DARKGRAY));
      EXPECT_TRUE(PointerVisible());
    });
    script().Ctrl(letter);
  }

  // An answer for every field, in the order asked.
  void Answers(const std::string& title, const std::string& publisher, const std::string& computer,
               char media, const std::string& type, const std::string& version,
               const std::string& copyright, const std::string& cost) {
    Prompt("Program Name:", "Example: Windows", title);
    Prompt("Publisher Name:", "Example: Microsoft", publisher);
    Prompt("Computer Type:", "Example: IBM", computer);
    // The media question comes fourth and takes a button, not typed text; an answer out of place
    // would end up in another field.
    Media(media);
    Prompt("Program Type:", "Example: Operating System", type);
    Prompt("Version:", "Example: 3.11", version);
    Prompt("Copyright Year:", "Example: 1993", copyright);
    Prompt("Cost of Program:", "Example: 107.25", cost);
  }
};

TEST_F(AddRecordTest, AsksEveryFieldInOrderAndAppendsTheRecordLast) {
  FilledCatalogue catalogue({MakeRecord("First"), MakeRecord("Second")});
  // Kept to show afterwards that the node already there is the same one, not a copy.
  const store::program_info* second = catalogue.Nodes()[1];
  Answers("Paintbrush", "Zsoft", "IBM", 'B', "Graphics", "1.0", "1993", "49.95");

  screens::AddData(catalogue);

  // A step left over would mean that the program asked for less than was scripted.
  EXPECT_EQ(script().Pending(), 0u);
  const auto nodes = catalogue.Nodes();
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[1], second);
  // Compares all the fields at once in their file form; the link is checked apart below.
  EXPECT_EQ(RecordFileBytes({*nodes[2]}),
            RecordFileBytes({MakeRecord("Paintbrush", "Zsoft", "Graphics", "IBM", "1.0", "3.5 DD",
                                        "1993", "49.95")}));
  EXPECT_EQ(nodes[2]->next, nullptr);
  ExpectScreenAsBefore();
  EXPECT_TRUE(PointerVisible());
}

TEST_F(AddRecordTest, EmptyCatalogueGetsTheRecordAsItsFirst) {
  FilledCatalogue catalogue;
  // Empty answers still make a record, with only the media filled in.
  Answers("", "", "", 'A', "", "", "", "");

  screens::AddData(catalogue);

  const auto nodes = catalogue.Nodes();
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0]->next, nullptr);
  EXPECT_EQ(RecordFileBytes({*nodes[0]}),
            RecordFileBytes({MakeRecord("", "", "", "", "", "3.5 HD", "", "")}));
  ExpectScreenAsBefore();
}

TEST_F(AddRecordTest, LongEntriesAreCutToTheirFieldsAndTouchNothingElse) {
  FilledCatalogue catalogue({MakeRecord("First")});
  const std::string eighty(80, 'x');
  // The 25 letters are cut to 19, the publisher to 19, computer and cost to 9, and "19935" to
  // "1993". The program type of 19 characters and the version of 9 just fit and must stay whole.
  Answers("ABCDEFGHIJKLMNOPQRSTUVWXY", eighty, eighty, 'F', "Nineteen characters", "123456789",
          "19935", eighty);

  screens::AddData(catalogue);

  const auto nodes = catalogue.Nodes();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(
      RecordFileBytes({*nodes[1]}),
      RecordFileBytes({MakeRecord("ABCDEFGHIJKLMNOPQRS", std::string(19, 'x').c_str(),
                                  "Nineteen characters", std::string(9, 'x').c_str(), "123456789",
                                  "Hard Drive", "1993", std::string(9, 'x').c_str())}));
  EXPECT_STREQ(nodes[0]->title, "First");
  ExpectScreenAsBefore();
}

TEST_F(AddRecordTest, SixthMediaButtonClickedStoresHardDrive) {
  FilledCatalogue catalogue;
  // Three prompts come before the media dialog and four after it, each ended with an empty entry.
  script().Key(input::kEnterKey).Key(input::kEnterKey).Key(input::kEnterKey);
  script().Click(419, 246);
  for (int i = 0; i < 4; ++i) {
    script().Key(input::kEnterKey);
  }

  screens::AddData(catalogue);

  ASSERT_NE(catalogue.first(), nullptr);
  EXPECT_STREQ(catalogue.first()->media, "Hard Drive");
  ExpectScreenAsBefore();
}

TEST_F(AddRecordTest, EscapeCannotCallOffAPrompt) {
  FilledCatalogue catalogue;
  // The title shows that Escape left the first prompt open: had it ended the prompt, "Kept" would
  // have gone into the publisher and the later answers would each have moved on by one.
  script().Key(input::kEscapeKey).Text("Kept").Key(input::kEnterKey);
  script().Key(input::kEnterKey).Key(input::kEnterKey).Ctrl('E');
  for (int i = 0; i < 4; ++i) {
    script().Key(input::kEnterKey);
  }

  screens::AddData(catalogue);

  // Stops the test before the lines below read through a null pointer.
  ASSERT_NE(catalogue.first(), nullptr);
  EXPECT_STREQ(catalogue.first()->title, "Kept");
  EXPECT_STREQ(catalogue.first()->media, "CD-ROM");
}

}  // namespace
