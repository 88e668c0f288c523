// Quit→Yes when another program (another copy of this one, another machine on a shared
// folder) changed the data file since it was loaded or last saved: a question first, and
// No writes nothing.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "menu_session.h"
#include "store/atomic_file.h"
#include "support/case_name.h"
#include "support/store_files.h"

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
const std::string kOurs = RecordFileBytes({MakeRecord("Alpha")});
const std::string kTheirs = RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Theirs")});

struct OtherProgram {
  const char* name;
  bool file_at_start;
  std::function<void()> change;
  std::string theirs;  // the data file after the change
};

class ChangedDataFile : public MenuTest, public ::testing::WithParamInterface<OtherProgram> {};

// The other program acts while this one shows the Quit question for the first time. No
// goes back to the menu; the second Quit→Yes is asked again, and Yes saves over it.
TEST_P(ChangedDataFile, IsNotOverwrittenWithoutTheUsersWord) {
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
      at_no = FileExists(kDataFile) ? ReadFileBytes(kDataFile) : "(none)";
    }
  });
  script().Ctrl('Q').Ctrl('Y').Ctrl('N').Ctrl('Q').Ctrl('Y').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);

  EXPECT_EQ(trace.screens(), (std::vector<std::string>{"Main Menu", "Quit", "Data File Changed",
                                                       "Main Menu", "Quit", "Data File Changed"}));
  EXPECT_EQ(at_no, other.theirs) << "No wrote something";
  EXPECT_EQ(ReadFileBytes(kDataFile), other.file_at_start ? kOurs : "");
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
        OtherProgram{"RemovedIt", true, [] { std::filesystem::remove(kDataFile); }, "(none)"},
        OtherProgram{"MadeOneWhereNoneWas", false,
                     [] { ASSERT_TRUE(store::SaveFileAtomically(kDataFile, kTheirs).ok()); },
                     kTheirs}),
    testing_support::CaseName{});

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
