// A start that finds a sync folder's conflict copy beside the data file: one question before
// the catalogue is read; Yes folds the other machine's changes in three ways against the
// version this machine last took in, saves, and sets the copy aside; No leaves both alone.
#include <string>
#include <vector>

#include "input/event.h"
#include "platform/graphics.h"
#include "support/menu_session.h"
#include "support/store_files.h"
#include "support/text_check.h"

namespace {

using menu_session::Options;
using menu_session::RunMainMenu;
using menu_session::ScreenTrace;
using testing_support::FileExists;
using testing_support::MakeRecord;
using testing_support::ReadFileBytes;
using testing_support::RecordFileBytes;
using testing_support::WriteFileBytes;

const char* const kDataFile = "data/program.dat";
const std::string kCopy = "data/program.sync-conflict-20270104-101010-ABCDEFG.dat";

// The version both machines started from came in from elsewhere; this machine removes Alpha
// and saves (so it knows that version as the one its writes started from), while the other
// machine edits Bravo and adds a record: its save is the conflict copy.
class ConflictCopyTest : public MenuTest {
 protected:
  void BothMachinesSaveWhileApart();
};

void ConflictCopyTest::BothMachinesSaveWhileApart() {
  WriteFileBytes(kDataFile, RecordFileBytes(
                                {MakeRecord("Alpha"), MakeRecord("Bravo"), MakeRecord("Charlie")}));
  script().Ctrl('E').Ctrl('R').Ctrl('S').Ctrl('Y').Ctrl('M');
  script().Ctrl('Q').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);
  ASSERT_EQ(ReadFileBytes(kDataFile),
            RecordFileBytes({MakeRecord("Bravo"), MakeRecord("Charlie")}));
  WriteFileBytes(kCopy, RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Bravo", "Edited"),
                                         MakeRecord("Charlie"), MakeRecord("Theirs")}));
}

bool LinesShown(const std::string& line1, const std::string& line2) {
  return testing_support::TextIs(testing_support::CentredLeft(line1), 220, line1,
                                 platform::BLACK) &&
         testing_support::TextIs(testing_support::CentredLeft(line2), 235, line2, platform::BLACK);
}

TEST_F(ConflictCopyTest, AConflictCopyAtTheStartIsMergedOnYesWithEveryChangeOfBoth) {
  BothMachinesSaveWhileApart();
  bool asked = false;
  bool told = false;
  ScreenTrace trace([&](const std::string& screen) {
    if (screen == "Data File Copy") {
      asked = LinesShown("Another copy of the catalogue was found.", "Do you wish to merge it?");
    }
    if (screen == "Data File Merged") {
      told = LinesShown("2 changes of the other copy came in.",
                        "0 records were kept in both versions.");
    }
  });
  script().Ctrl('Y').Key(input::kEnterKey).Ctrl('Q').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);

  EXPECT_EQ(trace.screens(),
            (std::vector<std::string>{"Data File Copy", "Data File Merged", "Main Menu", "Quit"}));
  EXPECT_TRUE(asked) << "the question was not shown as it should be";
  EXPECT_TRUE(told) << "the box did not say what came in";
  EXPECT_EQ(ReadFileBytes(kDataFile),
            RecordFileBytes(
                {MakeRecord("Bravo", "Edited"), MakeRecord("Charlie"), MakeRecord("Theirs")}));
  EXPECT_FALSE(FileExists(kCopy));
  EXPECT_TRUE(FileExists(kCopy + ".merged"));
}

TEST_F(ConflictCopyTest, NoToAConflictCopyLeavesItAndTheDataFileToBeAskedAgain) {
  BothMachinesSaveWhileApart();
  const std::string before = ReadFileBytes(kDataFile);
  ScreenTrace trace;
  script().Ctrl('N').Ctrl('Q').Ctrl('Y');
  script().Ctrl('N').Ctrl('Q').Ctrl('Y');
  for (int start = 0; start < 2; ++start) {
    store::configure cfg = Options(false);
    RunMainMenu(cfg);
  }
  EXPECT_EQ(trace.screens(), (std::vector<std::string>{"Data File Copy", "Main Menu", "Quit",
                                                       "Data File Copy", "Main Menu", "Quit"}));
  EXPECT_EQ(ReadFileBytes(kDataFile), before);
  EXPECT_TRUE(FileExists(kCopy));
}

}  // namespace
