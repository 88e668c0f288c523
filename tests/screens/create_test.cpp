// The record prompts of Create: its caption, the prompts it shares with Add and the example
// lines of its own, in the order asked, and the record they make.
#include "screens/create.h"

#include <string>

#include "input/event.h"
#include "screens/record_screen_test.h"
#include "store/program_info.h"
#include "support/store_files.h"

namespace {

using platform::BLACK;
using platform::DARKGRAY;
using platform::WHITE;
using testing_support::MakeRecord;
using testing_support::RecordFileBytes;

class CreateTest : public RecordScreenTest {
 protected:
  // The next prompt window shows "Create Record" and these two lines; `entry` is typed into
  // it and Enter ends it.
  void Prompt(const char* line1, const char* line2, const std::string& entry) {
    WhenWaiting([line1, line2] {
      EXPECT_TRUE(TextIs(CentredLeft("Create Record"), 191, "Create Record", WHITE, DARKGRAY));
      EXPECT_TRUE(TextIs(CentredLeft(line1), 220, line1, BLACK));
      EXPECT_TRUE(TextIs(CentredLeft(line2), 235, line2, BLACK));
    });
    script().Text(entry).Key(input::kEnterKey);
  }

  // The media dialog comes next; `letter` presses a button.
  void Media(char letter) {
    WhenWaiting([] {
      EXPECT_TRUE(TextIs(CentredLeft("Create: Media", 374), 127, "Create: Media", WHITE, DARKGRAY));
    });
    script().Ctrl(letter);
  }
};

TEST_F(CreateTest, AsksEveryFieldInOrderWithItsOwnExamples) {
  Prompt("Program Name:", "Example: Windows", "Paintbrush");
  Prompt("Publisher Name:", "Example: Microsoft", "Zsoft");
  Prompt("Computer Type:", "Example: IBM", "IBM");
  Media('E');
  Prompt("Program Type:", "Example: Operating System", "Graphics");
  Prompt("Version:", "Example: 3.11", "1.0");
  Prompt("Copyright Year:", "Example: 1992", "1993");
  Prompt("Cost of Program:", "Example: 157.25", "49.95");

  store::program_info record;
  int have_data = 0;
  EXPECT_EQ(screens::GetData(record, have_data), 1);

  EXPECT_EQ(have_data, 1);
  EXPECT_EQ(script().Pending(), 0u);
  EXPECT_EQ(RecordFileBytes({record}),
            RecordFileBytes({MakeRecord("Paintbrush", "Zsoft", "Graphics", "IBM", "1.0", "CD-ROM",
                                        "1993", "49.95")}));
  ExpectScreenAsBefore();
}

}  // namespace
