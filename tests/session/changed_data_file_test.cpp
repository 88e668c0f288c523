// Quit→Yes when another program (another copy of this one, another machine on a shared
// folder) changed the data file since it was loaded or last saved: a question first, No
// writes nothing, Yes merges the other program's changes with this run's.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "input/event.h"
#include "platform/graphics.h"
#include "store/atomic_file.h"
#include "support/case_name.h"
#include "support/menu_session.h"
#include "support/store_files.h"
#include "support/text_check.h"

namespace {

using menu_session::Options;
using menu_session::RunMainMenu;
using menu_session::ScreenTrace;
using testing_support::MakeRecord;
using testing_support::ReadFileBytes;
using testing_support::RecordFileBytes;
using testing_support::WriteFileBytes;

const char* const kDataFile = "data/program.dat";
const std::string kOurs = RecordFileBytes({MakeRecord("Alpha")});
const std::string kTheirs = RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Theirs")});

// The other program's changes, made while this one shows the Quit question.
struct OtherProgram {
  const char* name;
  bool file_at_start;
  std::function<void()> change;
  std::string theirs;  // the data file after the change
};

class ChangedDataFile : public MenuTest, public ::testing::WithParamInterface<OtherProgram> {};

// The other program acts while this one shows the Quit question for the first time. No
// goes back to the menu with nothing written; the second Quit→Yes asks again, and Yes merges
// its changes in (this run changed nothing, so the merge is the other program's file).
TEST_P(ChangedDataFile, IsMergedOnlyWithTheUsersWord) {
  const OtherProgram& other = GetParam();
  if (other.file_at_start) {
    WriteFileBytes(kDataFile, kOurs);
  }
  std::string at_no;
  bool changed = false;
  ScreenTrace trace([&](const std::string& screen) {
    if (screen == "Quit" && !changed) {
      other.change();
      changed = true;
    }
    if (screen == "Main Menu" && changed && at_no.empty()) {
      at_no = ReadFileBytes(kDataFile);
    }
  });
  script().Ctrl('Q').Ctrl('Y').Ctrl('N').Ctrl('Q').Ctrl('Y').Ctrl('Y').Key(input::kEnterKey);
  store::configure cfg = Options(false);
  RunMainMenu(cfg);

  EXPECT_EQ(trace.screens(),
            (std::vector<std::string>{"Main Menu", "Quit", "Data File Changed", "Main Menu", "Quit",
                                      "Data File Changed", "Data File Merged"}));
  EXPECT_EQ(at_no, other.theirs) << "No wrote something";
  EXPECT_EQ(ReadFileBytes(kDataFile), other.theirs);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedDataFile,
    ::testing::Values(
        OtherProgram{"SavedOverIt", true,
                     [] { ASSERT_TRUE(store::SaveFileAtomically(kDataFile, kTheirs).ok()); },
                     kTheirs},
        OtherProgram{"WroteItInPlace", true,
                     [] {
                       std::ofstream(kDataFile, std::ios::binary | std::ios::app)
                           << kTheirs.substr(kOurs.size());
                     },
                     kTheirs},
        OtherProgram{"RewroteItInPlaceAtTheSameSize", true,
                     [] {
                       std::fstream file(kDataFile,
                                         std::ios::binary | std::ios::in | std::ios::out);
                       file << RecordFileBytes({MakeRecord("Other")});
                     },
                     RecordFileBytes({MakeRecord("Other")})},
        OtherProgram{"MadeOneWhereNoneWas", false,
                     [] { ASSERT_TRUE(store::SaveFileAtomically(kDataFile, kTheirs).ok()); },
                     kTheirs}),
    testing_support::CaseName{});

// This run removes Alpha while the other program adds a record: both changes are kept, and
// the box says what came in.
TEST_F(MenuTest, AMergeKeepsTheChangesOfBothPrograms) {
  WriteFileBytes(kDataFile, RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Bravo")}));
  bool changed = false;
  bool told = false;
  ScreenTrace trace([&](const std::string& screen) {
    if (screen == "Quit" && !changed) {
      ASSERT_TRUE(store::SaveFileAtomically(
                      kDataFile, RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Bravo"),
                                                  MakeRecord("Theirs")}))
                      .ok());
      changed = true;
    }
    if (screen == "Data File Merged") {
      const std::string line1 = "1 change of the other program came in.";
      const std::string line2 = "0 records were kept in both versions.";
      told =
          testing_support::TextIs(testing_support::CentredLeft(line1), 220, line1,
                                  platform::BLACK) &&
          testing_support::TextIs(testing_support::CentredLeft(line2), 235, line2, platform::BLACK);
    }
  });
  // E.R.A., Remove, Select the first record (Alpha), Yes, back to the main menu.
  script().Ctrl('E').Ctrl('R').Ctrl('S').Ctrl('Y').Ctrl('M');
  script().Ctrl('Q').Ctrl('Y').Ctrl('Y').Key(input::kEnterKey);
  store::configure cfg = Options(false);
  RunMainMenu(cfg);

  EXPECT_TRUE(told) << "the merge box did not say what came in";
  EXPECT_EQ(ReadFileBytes(kDataFile), RecordFileBytes({MakeRecord("Bravo"), MakeRecord("Theirs")}));
}

// A data file removed meanwhile holds nobody's records: the catalogue is saved as it is.
TEST_F(MenuTest, ADataFileRemovedMeanwhileIsSavedWithoutTheQuestion) {
  WriteFileBytes(kDataFile, kOurs);
  ScreenTrace trace([](const std::string& screen) {
    if (screen == "Quit") {
      std::filesystem::remove(kDataFile);
    }
  });
  script().Ctrl('Q').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);
  EXPECT_EQ(trace.screens(), (std::vector<std::string>{"Main Menu", "Quit"}));
  EXPECT_EQ(ReadFileBytes(kDataFile), kOurs);
}

// The other program saves before the question and the file is removed while it waits: Yes
// then has nobody's records to merge and saves the catalogue as it is.
TEST_F(MenuTest, ADataFileRemovedWhileTheQuestionWaitsIsSaved) {
  WriteFileBytes(kDataFile, kOurs);
  ScreenTrace trace([](const std::string& screen) {
    if (screen == "Quit") {
      ASSERT_TRUE(store::SaveFileAtomically(kDataFile, kTheirs).ok());
    }
    if (screen == "Data File Changed") {
      std::filesystem::remove(kDataFile);
    }
  });
  script().Ctrl('Q').Ctrl('Y').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);
  EXPECT_EQ(trace.screens(), (std::vector<std::string>{"Main Menu", "Quit", "Data File Changed"}));
  EXPECT_EQ(ReadFileBytes(kDataFile), kOurs);
}

TEST_F(MenuTest, AnUnchangedDataFileIsSavedWithoutTheQuestion) {
  WriteFileBytes(kDataFile, kOurs);
  ScreenTrace trace;
  // Saving twice in one run: the second save compares with the first one's file.
  script().Ctrl('Q').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);
  EXPECT_EQ(trace.screens(), (std::vector<std::string>{"Main Menu", "Quit"}));
  EXPECT_EQ(ReadFileBytes(kDataFile), kOurs);
}

}  // namespace
