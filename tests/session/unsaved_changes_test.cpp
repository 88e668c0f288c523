// A termination signal at any screen: the run ends at once with 128 + the signal, the data
// file untouched and the unsaved changes kept beside it; the next start offers them back.
#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "input/event.h"
#include "store/context.h"
#include "support/case_name.h"
#include "support/menu_session.h"
#include "support/store_files.h"

namespace {

using menu_session::Options;
using menu_session::RunMainMenu;
using menu_session::ScreenTrace;
using testing_support::FileExists;
using testing_support::FolderEntries;
using testing_support::MakeRecord;
using testing_support::ReadFileBytes;
using testing_support::RecordFileBytes;
using testing_support::WriteFileBytes;

const char* const kDataFile = "data/program.dat";
// A copy an older version of the program left, and the name this run's copy takes.
const char* const kUnsaved = "data/program.dat.unsaved";
const char* const kCopy = "data/program.dat.unsaved-run";
const char* const kSetAside = "data/program.dat.set-aside";

// Every test names its run's copy, so it can look at what is there.
class UnsavedTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    store::context().unsaved_copy_name = kCopy;
  }
};

const std::string kBoth = RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Bravo")});
const std::string kBravo = RecordFileBytes({MakeRecord("Bravo")});
// The copy an older version kept after Alpha was removed and Charlie added: without a note
// it cannot say that Alpha was removed, so a restore keeps Alpha and adds Charlie.
const std::string kOlderCopy = RecordFileBytes({MakeRecord("Bravo"), MakeRecord("Charlie")});
const std::string kFoldedIn =
    RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Bravo"), MakeRecord("Charlie")});

// E.R.A., Remove, Select the first record (Alpha), Yes: the catalogue holds only Bravo.
void RemoveAlpha(script::ScriptBackend& script) {
  script.Ctrl('E').Ctrl('R').Ctrl('S').Ctrl('Y');
}

struct SignalAt {
  const char* name;
  int signal;
  bool debug;
  std::function<void(script::ScriptBackend&)> before;
  bool keeps_changes;  // the unsaved-changes file holds the catalogue (Bravo) afterwards
};

class SignalEndsTheRun : public UnsavedTest, public ::testing::WithParamInterface<SignalAt> {};

TEST_P(SignalEndsTheRun, WithItsStatusKeepingOnlyWhatIsUnsaved) {
  const SignalAt& test = GetParam();
  WriteFileBytes(kDataFile, kBoth);
  test.before(script());
  script().Signal(test.signal);
  store::configure cfg = Options(test.debug);
  EXPECT_EXIT(RunMainMenu(cfg), ::testing::ExitedWithCode(128 + test.signal), "");

  EXPECT_EQ(ReadFileBytes(kDataFile), kBoth);
  if (test.keeps_changes) {
    EXPECT_EQ(ReadFileBytes(kCopy), kBravo);
    // The writers' lock file stays beside the data file once a writer took the lock; the
    // copy's note says what it started from.
    EXPECT_EQ(FolderEntries("data"), (std::vector<std::string>{"program.dat", "program.dat.lock",
                                                               "program.dat.unsaved-run",
                                                               "program.dat.unsaved-run.base"}));
  } else {
    EXPECT_EQ(FolderEntries("data"), std::vector<std::string>{"program.dat"});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SignalEndsTheRun,
    ::testing::Values(SignalAt{"TermAtTheMainMenu", SIGTERM, false,
                               [](script::ScriptBackend& s) {
                                 RemoveAlpha(s);
                                 s.Ctrl('M');
                               },
                               true},
                      SignalAt{"HangUpInTheEraMenu", SIGHUP, false, RemoveAlpha, true},
                      SignalAt{"InterruptWhileTypingANewRecord", SIGINT, false,
                               [](script::ScriptBackend& s) {
                                 RemoveAlpha(s);
                                 s.Ctrl('A').Text("Half typed");
                               },
                               true},
                      SignalAt{"TermInTheQuitQuestion", SIGTERM, false,
                               [](script::ScriptBackend& s) {
                                 RemoveAlpha(s);
                                 s.Ctrl('M').Ctrl('Q');
                               },
                               true},
                      SignalAt{"TermWithNothingChanged", SIGTERM, false,
                               [](script::ScriptBackend&) {}, false},
                      // The new file of a Create under way is removed; the catalogue is unchanged.
                      SignalAt{"TermDuringCreate", SIGTERM, true,
                               [](script::ScriptBackend& s) { s.Ctrl('C').Text("New"); }, false}),
    testing_support::CaseName{});

// Every kind of change counts as soon as it is made, and only a change does: a signal in the
// E.R.A. menu right after it keeps the catalogue as it stands.
struct ChangeThenSignal {
  const char* name;
  std::function<void(script::ScriptBackend&)> change;
  std::string kept;  // the unsaved-changes file afterwards; empty for none
};

class ChangeIsKeptAtOnce : public UnsavedTest,
                           public ::testing::WithParamInterface<ChangeThenSignal> {};

TEST_P(ChangeIsKeptAtOnce, ByASignalInTheNextScreen) {
  WriteFileBytes(kDataFile, kBoth);
  script().Ctrl('E');
  GetParam().change(script());
  script().Signal(SIGTERM);
  store::configure cfg = Options(false);
  EXPECT_EXIT(RunMainMenu(cfg), ::testing::ExitedWithCode(128 + SIGTERM), "");

  EXPECT_EQ(ReadFileBytes(kDataFile), kBoth);
  if (GetParam().kept.empty()) {
    EXPECT_FALSE(FileExists(kCopy));
  } else {
    EXPECT_EQ(ReadFileBytes(kCopy), GetParam().kept);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeIsKeptAtOnce,
    ::testing::Values(
        // Edit, Select the first record (Alpha), the field dialog's Title, a new title.
        ChangeThenSignal{"EditOfATitle",
                         [](script::ScriptBackend& s) {
                           s.Ctrl('E').Ctrl('S').Click(240, 141).Text("Charlie").Key(
                               input::kEnterKey);
                         },
                         RecordFileBytes({MakeRecord("Charlie"), MakeRecord("Bravo")})},
        // Add: the title, then the other prompts left empty and Hard Drive by its button.
        ChangeThenSignal{"Addition",
                         [](script::ScriptBackend& s) {
                           s.Ctrl('A').Text("Delta").Key(input::kEnterKey);
                           s.Key(input::kEnterKey).Key(input::kEnterKey).Click(419, 246);
                           for (int prompt = 0; prompt < 4; ++prompt) {
                             s.Key(input::kEnterKey);
                           }
                         },
                         RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Bravo"),
                                          MakeRecord("Delta", "", "", "", "", "Hard Drive")})},
        // A removal answered No changes nothing, and nothing is kept.
        ChangeThenSignal{
            "RemovalAnsweredNo",
            [](script::ScriptBackend& s) { s.Ctrl('R').Ctrl('S').Ctrl('N').Key(input::kEnterKey); },
            ""}),
    testing_support::CaseName{});

// The question at the start when unsaved changes were kept, and what each answer loads.
struct Restore {
  const char* name;
  char answer;  // to the restore question
  char quit;    // to the Quit question
  std::string data_after;
  bool kept_after;       // whether the copy is still there to be offered
  bool set_aside_after;  // whether it was set aside
};

class RestoreAtStart : public UnsavedTest, public ::testing::WithParamInterface<Restore> {};

TEST_P(RestoreAtStart, OffersTheKeptChangesBeforeTheMenu) {
  const Restore& test = GetParam();
  WriteFileBytes(kDataFile, kBoth);
  WriteFileBytes(kUnsaved, kOlderCopy);
  ScreenTrace trace;
  const bool yes = test.answer == 'Y';
  script().Ctrl(test.answer);
  if (yes) {
    script().Key(input::kEnterKey);  // the box that says what was added
  }
  script().Ctrl('Q').Ctrl(test.quit);
  store::configure cfg = Options(false);
  RunMainMenu(cfg);

  const std::vector<std::string> restored{"Unsaved Data", "Unsaved Data", "Main Menu", "Quit"};
  const std::vector<std::string> set_aside{"Unsaved Data", "Main Menu", "Quit"};
  EXPECT_EQ(trace.screens(), yes ? restored : set_aside);
  EXPECT_EQ(ReadFileBytes(kDataFile), test.data_after);
  EXPECT_EQ(FileExists(kUnsaved), test.kept_after);
  EXPECT_EQ(FileExists(kSetAside), test.set_aside_after);
  if (test.set_aside_after) {
    EXPECT_EQ(ReadFileBytes(kSetAside), kOlderCopy);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RestoreAtStart,
    ::testing::Values(
        // Yes: the copy's records join the data file's at Quit→Yes, which removes the copy.
        Restore{"YesThenSave", 'Y', 'Y', kFoldedIn, false, false},
        // Not saved yet: offered again next time.
        Restore{"YesThenQuitWithoutSaving", 'Y', 'N', kBoth, true, false},
        // No: the data file is loaded as usual and the copy is set aside, never offered
        // again.
        Restore{"NoThenSave", 'N', 'Y', kBoth, false, true}),
    testing_support::CaseName{});

// Nothing is loaded yet while the question waits, so a signal there keeps nothing: both
// files stay as they were and the question comes again next time.
TEST_F(UnsavedTest, ASignalAtTheRestoreQuestionLeavesBothFilesAsTheyWere) {
  WriteFileBytes(kDataFile, kBoth);
  WriteFileBytes(kUnsaved, kBravo);
  script().Signal(SIGTERM);
  store::configure cfg = Options(false);
  EXPECT_EXIT(RunMainMenu(cfg), ::testing::ExitedWithCode(128 + SIGTERM), "");

  EXPECT_EQ(ReadFileBytes(kDataFile), kBoth);
  EXPECT_EQ(ReadFileBytes(kUnsaved), kBravo);
  EXPECT_EQ(FolderEntries("data"),
            (std::vector<std::string>{"program.dat", "program.dat.unsaved"}));
}

TEST_F(UnsavedTest, RestoredChangesAreTheCatalogueInMemory) {
  WriteFileBytes(kDataFile, kBoth);
  WriteFileBytes(kUnsaved, kOlderCopy);
  // Restore, then remove the first record (Alpha) and save: the restored catalogue is saved.
  script().Ctrl('Y').Key(input::kEnterKey);
  script().Ctrl('E').Ctrl('R').Ctrl('S').Ctrl('Y').Ctrl('M').Ctrl('Q').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);
  EXPECT_EQ(ReadFileBytes(kDataFile),
            RecordFileBytes({MakeRecord("Bravo"), MakeRecord("Charlie")}));
  EXPECT_EQ(ReadFileBytes("data/program.dat.bak"), kBoth);
}

}  // namespace
