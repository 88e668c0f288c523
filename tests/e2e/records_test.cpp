// The catalogue through the real window: records added with the mouse and with the keyboard
// and found again after a restart, a search, an edit and a removal, each checked on the
// screen and in data/program.dat.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/catalogue_file.h"
#include "e2e/harness.h"
#include "e2e/sample_records.h"
#include "e2e/screens.h"
#include "e2e/terminal.h"
#include "support/case_name.h"
#include "support/field_dialog_clicks.h"

namespace e2e {
namespace {

using testing_support::FieldClickY;
using testing_support::kFieldClickX;

// Screen positions of the buttons the tests press, one pixel inside each.
struct Point {
  int x, y;
};
constexpr Point kMainEra{226, 196};
constexpr Point kEraAdd{286, 256};
constexpr Point kEraMenu{286, 296};
constexpr Point kQuitYes{247, 288};
constexpr Point kPickerNext{269, 296};
constexpr Point kPickerSelect{415, 296};
constexpr Point kDeleteYes{282, 288};
// The field names of the field selection dialog, where the other tests click them too.
constexpr Point kFieldPublisher{kFieldClickX, FieldClickY('L')};
constexpr Point kFieldVersion{kFieldClickX, FieldClickY('V')};
constexpr Point kFieldTitle{kFieldClickX, FieldClickY('T')};
// The media dialog's sixth button, "Hd-Drv".
constexpr Point kMediaHardDrive{419, 246};

void Click(Session& session, Point point) {
  session.Click(point.x, point.y);
}

::testing::AssertionResult QuitAndSave(Session& session) {
  session.Key("ctrl+q");
  if (auto asked = session.WaitFor("the save question", screens::QuitQuestion); !asked) {
    return asked;
  }
  Click(session, kQuitYes);
  return session.ExitsWith(0);
}

FrameCondition BrowserShowing(const Record& record) {
  return [record](const Frame& frame) {
    return screens::RecordBrowser(frame) && screens::ShowsRecord(frame, record);
  };
}

FrameCondition PickerShowing(const Record& record) {
  return [record](const Frame& frame) {
    return screens::RecordPicker(frame) && screens::ShowsRecord(frame, record);
  };
}

// E.R.A., Edit, Next to the second record, its version changed, back to the main menu.
::testing::AssertionResult EditSecondVersion(Session& session, const Record& first,
                                             const Record& second, const std::string& version) {
  session.Key("ctrl+e");
  if (auto era = session.WaitFor("the E.R.A. menu", screens::EraMenu); !era) {
    return era;
  }
  session.Key("ctrl+e");
  if (auto picker = session.WaitFor("the picker on the first record", PickerShowing(first));
      !picker) {
    return picker;
  }
  Click(session, kPickerNext);
  if (auto next = session.WaitFor("the picker on the second record", PickerShowing(second));
      !next) {
    return next;
  }
  Click(session, kPickerSelect);
  if (auto fields = session.WaitFor("the field selection", screens::FieldSelection); !fields) {
    return fields;
  }
  Click(session, kFieldVersion);
  if (auto answered = screens::AnswerPrompt(session, version); !answered) {
    return answered;
  }
  if (auto era = session.WaitFor("the E.R.A. menu after editing", screens::EraMenu); !era) {
    return era;
  }
  session.Key("ctrl+m");
  return session.WaitFor("the main menu", screens::MainMenu);
}

// E.R.A., Add with the keyboard alone (Ctrl+B for "3.5 DD"), back to the main menu.
::testing::AssertionResult AddWithKeyboard(Session& session, const Record& record) {
  session.Key("ctrl+e");
  if (auto era = session.WaitFor("the E.R.A. menu", screens::EraMenu); !era) {
    return era;
  }
  session.Key("ctrl+a");
  if (auto added = screens::AnswerAddPrompts(session, record, [&] { session.Key("ctrl+b"); });
      !added) {
    return added;
  }
  session.Key("ctrl+m");
  return session.WaitFor("the main menu after E.R.A.", screens::MainMenu);
}

// Waits until the pointer's arrow is drawn with its tip at (x, y): black tip, white inside.
FrameCondition PointerAt(int x, int y) {
  return [x, y](const Frame& frame) {
    return frame.At(x, y) == colour::kBlack && frame.At(x + 1, y + 2) == colour::kWhite;
  };
}

// Shows the pointer at (x, y) and writes the frame to the build's screenshot folder.
void SaveScreenshot(Session& session, const std::string& name, int x, int y,
                    const FrameCondition& screen) {
  session.MoveTo(x, y);
  Frame frame;
  ASSERT_TRUE(session.WaitFor(
      name + " with the pointer", [&](const Frame& f) { return PointerAt(x, y)(f) && screen(f); },
      &frame));
  const std::filesystem::path path = std::filesystem::path(ZANDREL_SCREENSHOTS) / (name + ".png");
  EXPECT_TRUE(frame.SavePng(path)) << path;
  session.ParkPointer();
}

TEST(Records, AddedWithMouseAndKeyboardAreThereAfterRestart) {
  Session session;
  ASSERT_TRUE(screens::StartAtMainMenu(session));

  // The first record with the mouse: E.R.A., Add, the prompts, the sixth media button, Menu.
  Click(session, kMainEra);
  ASSERT_TRUE(session.WaitFor("the E.R.A. menu", screens::EraMenu));
  Click(session, kEraAdd);
  ASSERT_TRUE(
      screens::AnswerAddPrompts(session, kWriter, [&] { Click(session, kMediaHardDrive); }));
  Click(session, kEraMenu);
  ASSERT_TRUE(session.WaitFor("the main menu after E.R.A.", screens::MainMenu));

  // The second with the keyboard alone: Ctrl+E, Ctrl+A, Ctrl+B for "3.5 DD", Ctrl+M.
  session.Key("ctrl+e");
  ASSERT_TRUE(session.WaitFor("the E.R.A. menu", screens::EraMenu));
  session.Key("ctrl+a");
  ASSERT_TRUE(screens::AnswerAddPrompts(session, kPaint, [&] { session.Key("ctrl+b"); }));
  session.Key("ctrl+m");
  ASSERT_TRUE(session.WaitFor("the main menu after E.R.A.", screens::MainMenu));

  ASSERT_TRUE(QuitAndSave(session));
  const std::string saved = CatalogueBytes({kWriter, kPaint});
  EXPECT_EQ(session.ReadFile("data/program.dat"), saved);

  // A new run loads them: View shows the first, Next the second, in the order added.
  ASSERT_TRUE(screens::StartAtMainMenu(session));
  SaveScreenshot(session, "main_menu", 236, 118, screens::MainMenu);
  session.Key("ctrl+v");
  ASSERT_TRUE(session.WaitFor("the browser on the first record", BrowserShowing(kWriter)));
  SaveScreenshot(session, "record_browser", 340, 298, BrowserShowing(kWriter));
  session.Key("ctrl+n");
  ASSERT_TRUE(session.WaitFor("the browser on the second record", BrowserShowing(kPaint)));
  session.Key("Escape");
  ASSERT_TRUE(session.WaitFor("the main menu after View", screens::MainMenu));
  ASSERT_TRUE(screens::QuitWithoutSaving(session));
  EXPECT_EQ(session.ReadFile("data/program.dat"), saved);
}

TEST(Records, SearchByPublisherShowsTheMatchesInOrder) {
  Session session;
  session.WriteFile("data/program.dat", CatalogueBytes({kWriter, kPaint, kLedger}));
  ASSERT_TRUE(screens::StartAtMainMenu(session));

  // "acme soft" matches "Acme Soft" and "ACME SOFT" whatever the case, not "Pixel Works".
  session.Key("ctrl+s");
  ASSERT_TRUE(session.WaitFor("the field selection", screens::FieldSelection));
  Click(session, kFieldPublisher);
  ASSERT_TRUE(screens::AnswerPrompt(session, "acme soft"));
  ASSERT_TRUE(session.WaitFor("the first match", BrowserShowing(kWriter)));
  session.Key("ctrl+n");
  ASSERT_TRUE(session.WaitFor("the second match", BrowserShowing(kLedger)));
  session.Key("Escape");
  ASSERT_TRUE(session.WaitFor("the main menu after the search", screens::MainMenu));

  // A title that no record has.
  session.Key("ctrl+s");
  ASSERT_TRUE(session.WaitFor("the field selection", screens::FieldSelection));
  Click(session, kFieldTitle);
  ASSERT_TRUE(screens::AnswerPrompt(session, "Word"));
  ASSERT_TRUE(session.WaitFor("the not-found box", screens::NotFoundBox));
  session.Key("Return");
  ASSERT_TRUE(session.WaitFor("the main menu after the search", screens::MainMenu));

  ASSERT_TRUE(screens::QuitWithoutSaving(session));
}

TEST(Records, EditedVersionIsShownAndSaved) {
  Session session;
  session.WriteFile("data/program.dat", CatalogueBytes({kWriter, kPaint}));
  ASSERT_TRUE(screens::StartAtMainMenu(session));

  ASSERT_TRUE(EditSecondVersion(session, kWriter, kPaint, "4.0"));

  Record edited = kPaint;
  edited.version = "4.0";
  session.Key("ctrl+v");
  ASSERT_TRUE(session.WaitFor("the browser on the first record", BrowserShowing(kWriter)));
  session.Key("ctrl+n");
  ASSERT_TRUE(session.WaitFor("the edited record", BrowserShowing(edited)));
  session.Key("Escape");
  ASSERT_TRUE(session.WaitFor("the main menu after View", screens::MainMenu));

  ASSERT_TRUE(QuitAndSave(session));
  EXPECT_EQ(session.ReadFile("data/program.dat"), CatalogueBytes({kWriter, edited}));
}

TEST(Records, RemovedMiddleRecordIsGoneFromTheSave) {
  Session session;
  session.WriteFile("data/program.dat", CatalogueBytes({kWriter, kPaint, kLedger}));
  ASSERT_TRUE(screens::StartAtMainMenu(session));

  session.Key("ctrl+e");
  ASSERT_TRUE(session.WaitFor("the E.R.A. menu", screens::EraMenu));
  session.Key("ctrl+r");
  ASSERT_TRUE(session.WaitFor("the picker on the first record", PickerShowing(kWriter)));
  session.Key("ctrl+n");
  ASSERT_TRUE(session.WaitFor("the picker on the second record", PickerShowing(kPaint)));
  session.Key("ctrl+s");
  ASSERT_TRUE(session.WaitFor("the delete question", screens::DeleteQuestion));
  Click(session, kDeleteYes);
  ASSERT_TRUE(session.WaitFor("the E.R.A. menu after removing", screens::EraMenu));
  session.Key("ctrl+m");
  ASSERT_TRUE(session.WaitFor("the main menu", screens::MainMenu));

  ASSERT_TRUE(QuitAndSave(session));
  EXPECT_EQ(session.ReadFile("data/program.dat"), CatalogueBytes({kWriter, kLedger}));
}

// Two copies of the program on one folder, each in its own window: both add a record and
// edit the same one, both quit with Yes. The second to quit merges: every added record is
// in the file once, the record both edited is there in both versions, and the box says so.
struct QuitOrder {
  const char* name;
  bool first_copy_quits_first;
};

class TwoCopies : public ::testing::TestWithParam<QuitOrder> {};

TEST_P(TwoCopies, OnOneFolderLoseNothingOfEachOther) {
  Session one;
  Session two;
  two.ShareFolderOf(one);
  one.WriteFile("data/program.dat", CatalogueBytes({kWriter, kPaint}));
  ASSERT_TRUE(screens::StartAtMainMenu(one));
  ASSERT_TRUE(screens::StartAtMainMenu(two));
  ASSERT_TRUE(EditSecondVersion(one, kWriter, kPaint, "4.0"));
  ASSERT_TRUE(AddWithKeyboard(one, kSketch));
  ASSERT_TRUE(EditSecondVersion(two, kWriter, kPaint, "5.0"));
  ASSERT_TRUE(AddWithKeyboard(two, kNotes));

  Record paint_by_one = kPaint;
  paint_by_one.version = "4.0";
  Record paint_by_two = kPaint;
  paint_by_two.version = "5.0";
  const bool one_first = GetParam().first_copy_quits_first;
  Session& first = one_first ? one : two;
  Session& second = one_first ? two : one;
  ASSERT_TRUE(QuitAndSave(first));

  second.Key("ctrl+q");
  ASSERT_TRUE(second.WaitFor("the save question", screens::QuitQuestion));
  Click(second, kQuitYes);
  ASSERT_TRUE(second.WaitFor("the merge question", screens::MergeQuestion));
  second.Key("ctrl+y");
  const std::string came_in = "2 changes of the other program came in.";
  ASSERT_TRUE(second.WaitFor("the merge report", [&](const Frame& frame) {
    return screens::MergeReport(frame, static_cast<int>(came_in.size()));
  }));
  second.Key("Return");
  ASSERT_TRUE(second.ExitsWith(0));

  const std::vector<Record> first_work = one_first ? std::vector<Record>{paint_by_one, kSketch}
                                                   : std::vector<Record>{paint_by_two, kNotes};
  const std::vector<Record> second_work = one_first ? std::vector<Record>{paint_by_two, kNotes}
                                                    : std::vector<Record>{paint_by_one, kSketch};
  EXPECT_EQ(one.ReadFile("data/program.dat"), CatalogueBytes({kWriter, first_work[0], first_work[1],
                                                              second_work[0], second_work[1]}));
}

// The copies of unsaved changes in the shared folder, by their contents, sorted.
std::vector<std::string> UnsavedCopies(const Session& session) {
  std::vector<std::string> copies;
  for (const auto& entry : std::filesystem::directory_iterator(session.folder() / "data")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("program.dat.unsaved-") && !name.ends_with(".base")) {
      copies.push_back(session.ReadFile("data/" + name).value_or(""));
    }
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

// A logout ends two windows on one folder with a SIGTERM each, 50 ms apart: each keeps its
// own copy, and neither overwrites the other's.
TEST(TwoWindows, EndedByOneSignalEachKeepACopyEach) {
  Session one;
  Session two;
  two.ShareFolderOf(one);
  one.WriteFile("data/program.dat", CatalogueBytes({kWriter}));
  ASSERT_TRUE(screens::StartAtMainMenu(one));
  ASSERT_TRUE(screens::StartAtMainMenu(two));
  ASSERT_TRUE(AddWithKeyboard(one, kSketch));
  ASSERT_TRUE(AddWithKeyboard(two, kNotes));
  one.program().Signal(SIGTERM);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  two.program().Signal(SIGTERM);
  ASSERT_TRUE(one.ExitsWith(128 + SIGTERM));
  ASSERT_TRUE(two.ExitsWith(128 + SIGTERM));

  EXPECT_EQ(one.ReadFile("data/program.dat"), CatalogueBytes({kWriter}));
  std::vector<std::string> expected{CatalogueBytes({kWriter, kSketch}),
                                    CatalogueBytes({kWriter, kNotes})};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(UnsavedCopies(one), expected);
}

// The X server going away (a logout) is a hang-up: the changes are kept.
TEST(LostDisplay, KeepsTheChangesAndEndsAsAHangUp) {
  Session session;
  session.WriteFile("data/program.dat", CatalogueBytes({kWriter}));
  ASSERT_TRUE(screens::StartAtMainMenu(session));
  ASSERT_TRUE(AddWithKeyboard(session, kSketch));
  session.x_server().Kill();
  ASSERT_TRUE(session.ExitsWith(128 + SIGHUP));
  EXPECT_EQ(session.ReadFile("data/program.dat"), CatalogueBytes({kWriter}));
  EXPECT_EQ(UnsavedCopies(session), std::vector<std::string>{CatalogueBytes({kWriter, kSketch})});
}

// The X server going away while a slow save writes, unseen until the save has ended: the
// save ends, and the run still ends as a hang-up.
TEST(LostDisplay, DuringASlowSaveTheSaveEndsAndTheRunEndsAsAHangUp) {
  Session session;
  const std::vector<Record> many(400000, kWriter);
  session.WriteFile("data/program.dat", CatalogueBytes(many));
  // No farewell either, whose drawing would meet the lost display after the save.
  ASSERT_TRUE(session.Start({"notitle", "nojoke"}));
  session.ParkPointer();
  ASSERT_TRUE(session.WaitFor("the main menu", screens::MainMenu));
  ASSERT_TRUE(AddWithKeyboard(session, kSketch));
  session.Key("ctrl+q");
  ASSERT_TRUE(session.WaitFor("the save question", screens::QuitQuestion));
  Click(session, kQuitYes);
  session.x_server().Kill();
  ASSERT_TRUE(session.ExitsWith(128 + SIGHUP));
  std::vector<Record> saved = many;
  saved.push_back(kSketch);
  const bool in_data_file = session.ReadFile("data/program.dat") == CatalogueBytes(saved);
  EXPECT_TRUE(in_data_file ||
              UnsavedCopies(session) == std::vector<std::string>{CatalogueBytes(saved)});
}

// The window destroyed by another client leaves the run no window, as a lost display does:
// the changes are kept, and the run ends as a hang-up.
TEST(LostDisplay, AWindowDestroyedByAnotherClientKeepsTheChanges) {
  Session session;
  session.WriteFile("data/program.dat", CatalogueBytes({kWriter}));
  ASSERT_TRUE(screens::StartAtMainMenu(session));
  ASSERT_TRUE(AddWithKeyboard(session, kSketch));
  session.DestroyWindow();
  ASSERT_TRUE(session.ExitsWith(128 + SIGHUP));
  EXPECT_EQ(session.ReadFile("data/program.dat"), CatalogueBytes({kWriter}));
  EXPECT_EQ(UnsavedCopies(session), std::vector<std::string>{CatalogueBytes({kWriter, kSketch})});
}

// The exit status of `pid`, a job of a shell that has ended: this process, the shell's
// parent and a subreaper, inherits the job and reaps it. -1 when it did not end in time.
int OrphanExitStatus(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Closing the terminal that started the program hangs it up twice at once (the kernel to
// the foreground job, the shell to its jobs): one request, so the changes are kept.
TEST(ClosedTerminal, KeepsTheChangesOfTheProgramStartedInIt) {
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  Session session;
  ASSERT_TRUE(session.ready());
  session.WriteFile("data/program.dat", CatalogueBytes({kWriter}));
  Terminal terminal(session.folder(), session.display(), session.root() / "terminal.log");
  ASSERT_TRUE(terminal.started());
  terminal.TypeLine(std::string(ZANDREL_EXECUTABLE) + " notitle");
  pid_t job = 0;
  ASSERT_TRUE(session.FindWindowOf([&] { return job = terminal.ForegroundJob(); },
                                   session.root() / "terminal.log"));
  session.ParkPointer();
  ASSERT_TRUE(session.WaitFor("the main menu", screens::MainMenu));
  ASSERT_TRUE(AddWithKeyboard(session, kSketch));
  terminal.Close();
  EXPECT_EQ(OrphanExitStatus(job, std::chrono::seconds(10)), 128 + SIGHUP);
  EXPECT_EQ(session.ReadFile("data/program.dat"), CatalogueBytes({kWriter}));
  EXPECT_EQ(UnsavedCopies(session), std::vector<std::string>{CatalogueBytes({kWriter, kSketch})});
}

INSTANTIATE_TEST_SUITE_P(Orders, TwoCopies,
                         ::testing::Values(QuitOrder{"FirstCopyQuitsFirst", true},
                                           QuitOrder{"SecondCopyQuitsFirst", false}),
                         testing_support::CaseName{});

}  // namespace
}  // namespace e2e
