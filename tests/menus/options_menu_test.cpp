// The options menu reached from the main menu: its layout, the two toggles and what they
// report, the view of the current options, the help boxes, and saving database.cfg, also
// when a step of the save fails.
#include <string>
#include <vector>

#include "input/event.h"
#include "menus/options_menu.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "support/case_name.h"
#include "support/menu_session.h"
#include "support/store_files.h"
#include "support/text_check.h"

namespace {

using menu_session::Options;
using menu_session::RunMainMenu;
using menu_session::RunMainMenuFailingCall;
using menu_session::ScreenTrace;
using testing_support::CentredLeft;
using testing_support::FolderEntries;
using testing_support::kAnyPaperButInk;
using testing_support::ReadFileBytes;
using testing_support::TextIs;
using testing_support::WriteFileBytes;

// Relative to the test's folder, and compared with the folder's listing to show that a save leaves
// no other file behind.
const char* const kOptionsFile = "database.cfg";
const std::string kOptionsMenu = "Options Menu";

// A message box's second line, "On" or "Off", or "" when it shows neither.
std::string ReportedState() {
  // Each word is tried at its own centred position, since they differ in width. A box with neither
  // gives "", which the toggle test then sees as a wrong report.
  for (const char* state : {"On", "Off"}) {
    if (TextIs(CentredLeft(state), 235, state, platform::BLACK, kAnyPaperButInk)) {
      return state;
    }
  }
  return "";
}

TEST_F(MenuTest, OptionsMenuShowsItsButtonsAndDescriptions) {
  // The flag limits the checks to the first wait in the menu and, tested after the run, proves
  // that they took place at all.
  bool looked = false;
  ScreenTrace trace([&](const std::string& screen) {
    if (screen != kOptionsMenu || looked) {
      return;
    }
    looked = true;
    SavePng("options_menu");
    EXPECT_EQ(Pixel(169, 110), platform::WHITE);
    EXPECT_EQ(Pixel(434, 375), platform::DARKGRAY);
    EXPECT_TRUE(TextIs(253, 137, "Options Menu", platform::WHITE, kAnyPaperButInk));
    const struct {
      const char* caption;
      int x;
      int y;
    } buttons[] = {{"Joke", 209, 160},    {"Title", 209, 200}, {"Save", 209, 240},
                   {"Current", 209, 280}, {"Help", 209, 320},  {"Menu", 294, 320}};
    // Buttons are 64 pixels wide, hence the centre at x + 32. Help and Menu share the row at 320,
    // with Menu centred on 294 + 32 = 326.
    for (const auto& button : buttons) {
      SCOPED_TRACE(button.caption);
      EXPECT_EQ(Pixel(button.x, button.y), platform::WHITE);
      EXPECT_TRUE(TextIs(CentredLeft(button.caption, button.x + 32), button.y + 12, button.caption,
                         platform::BLACK, kAnyPaperButInk));
    }
    // Descriptions start two rows below the top of their button. The one for Title wraps, so its
    // second line comes 14 rows later, at 216.
    const struct {
      int y;
      const char* text;
    } descriptions[] = {{162, "Toggle jokes."},
                        {202, "Toggle opening"},
                        {216, "title."},
                        {242, "Save options."},
                        {282, "View options."}};
    for (const auto& line : descriptions) {
      EXPECT_TRUE(TextIs(294, line.y, line.text, platform::YELLOW, kAnyPaperButInk));
    }
  });
  script().Ctrl('O').Ctrl('M').Ctrl('Q').Ctrl('N');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);
  EXPECT_TRUE(looked);
}

// --- Toggles ------------------------------------------------------------------------------

struct ToggleCase {
  const char* name;
  char hotkey;
  const char* caption;
  const char* first_line;
  // A pointer to the member lets one test body drive either flag, both to set its start value and
  // to read the result.
  std::int16_t store::configure::*field;
  std::int16_t start;
  // One entry for each press, in order; an additional or missing box makes the lists differ.
  std::vector<std::string> reports;  // of two presses
  std::int16_t end;
};

class OptionToggle : public MenuTest, public ::testing::WithParamInterface<ToggleCase> {};

// The flag must flip in the caller's own cfg, which is read after the run, while the disk stays
// untouched because Save was not pressed.
TEST_P(OptionToggle, FlipsTheFlagInMemoryAndReportsIt) {
  const ToggleCase& test = GetParam();
  std::vector<std::string> reports;
  ScreenTrace trace([&](const std::string& screen) {
    if (screen == test.caption) {
      EXPECT_TRUE(TextIs(CentredLeft(test.first_line), 220, test.first_line, platform::BLACK,
                         kAnyPaperButInk));
      reports.push_back(ReportedState());
    }
  });
  store::configure cfg = Options(false);
  // Set after Options has filled in its defaults and before the run, so that the case's start
  // value is the one the menu sees.
  cfg.*test.field = test.start;
  script().Ctrl('O');
  // Each report box needs its own Enter before the next hotkey can reach the menu.
  script().Ctrl(test.hotkey).Key(input::kEnterKey).Ctrl(test.hotkey).Key(input::kEnterKey);
  script().Ctrl('M').Ctrl('Q').Ctrl('N');
  RunMainMenu(cfg);

  EXPECT_EQ(reports, test.reports);
  EXPECT_EQ(cfg.*test.field, test.end);
  EXPECT_FALSE(testing_support::FileExists(kOptionsFile));  // nothing saved
}

// A start value of 2 counts as off: the first press stores 1 and reports On, the second stores 0
// and reports Off. The title case goes from 1 to 0 and back to 1.
INSTANTIATE_TEST_SUITE_P(Flags, OptionToggle,
                         ::testing::Values(ToggleCase{"JokeFromOff",
                                                      'J',
                                                      "Toggle Joke",
                                                      "Jokes are now",
                                                      &store::configure::show_joke,
                                                      0,
                                                      {"On", "Off"},
                                                      0},
                                           ToggleCase{"JokeFromTwo",
                                                      'J',
                                                      "Toggle Joke",
                                                      "Jokes are now",
                                                      &store::configure::show_joke,
                                                      2,
                                                      {"On", "Off"},
                                                      0},
                                           ToggleCase{"TitleFromOn",
                                                      'T',
                                                      "Title Screen Toggle",
                                                      "Show title screen is now",
                                                      &store::configure::show_title,
                                                      1,
                                                      {"Off", "On"},
                                                      1}),
                         testing_support::CaseName{});

// Jokes start at 2, which the view shows as Off although it is not zero. The toggle then makes it
// 1, and the second view shows On.
TEST_F(MenuTest, CurrentShowsOnlyTheValueOneAsOn) {
  std::vector<std::string> jokes;
  std::vector<std::string> titles;
  ScreenTrace trace([&](const std::string& screen) {
    if (screen != "Current Options") {
      return;
    }
    // The list is still empty at the first view, so the picture shows the options before the
    // toggle.
    if (jokes.empty()) {
      SavePng("current_options");
    }
    EXPECT_TRUE(TextIs(242, 135, "Internal jokes: ", platform::BLACK, kAnyPaperButInk));
    EXPECT_TRUE(TextIs(242, 150, "Title screen: ", platform::BLACK, kAnyPaperButInk));
    // Both words are tried at each position, so a view adds one entry to each list when exactly
    // one word is drawn. Neither or both would change the length of a list and fail the
    // comparison.
    for (const char* state : {"On", "Off"}) {
      if (TextIs(369, 135, state, platform::BLUE, kAnyPaperButInk)) {
        jokes.push_back(state);
      }
      if (TextIs(354, 150, state, platform::BLUE, kAnyPaperButInk)) {
        titles.push_back(state);
      }
    }
  });
  store::configure cfg = Options(false);
  cfg.show_joke = 2;
  script().Ctrl('O').Ctrl('C').Key(input::kEnterKey);
  script().Ctrl('J').Key(input::kEnterKey);
  // The second view is closed with Escape, the first with Enter, so both keys are covered.
  script().Ctrl('C').Key(input::kEscapeKey);
  script().Ctrl('M').Ctrl('Q').Ctrl('N');
  RunMainMenu(cfg);

  EXPECT_EQ(jokes, (std::vector<std::string>{"Off", "On"}));
  EXPECT_EQ(titles, (std::vector<std::string>{"On", "On"}));
  EXPECT_EQ(cfg.show_joke, 1);
}

// --- Help ---------------------------------------------------------------------------------

struct HelpCase {
  const char* name;
  char topic;
  const char* caption;
  const char* line1;
  const char* line2;
};

class OptionHelp : public MenuTest, public ::testing::WithParamInterface<HelpCase> {};

// Help is called directly, without a menu around it, so the box is the single screen that waits
// and the callback can check every wait.
TEST_P(OptionHelp, ShowsTheTopicsBox) {
  const HelpCase& test = GetParam();
  // Taken before the box opens; the same picture afterwards shows that the box put back what it
  // covered.
  const Frame before = Snapshot();
  int seen = 0;
  ScreenTrace trace([&](const std::string& screen) {
    EXPECT_EQ(screen, test.caption);
    EXPECT_TRUE(TextIs(CentredLeft(test.line1), 220, test.line1, platform::BLACK, kAnyPaperButInk));
    EXPECT_TRUE(TextIs(CentredLeft(test.line2), 235, test.line2, platform::BLACK, kAnyPaperButInk));
    ++seen;
  });
  // The key must be queued first, because Help does not return until the box is closed.
  script().Key(input::kEnterKey);
  menus::Help(test.topic);
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(RectMatches(0, 0, 639, 479, before));
}

INSTANTIATE_TEST_SUITE_P(Topics, OptionHelp,
                         ::testing::Values(HelpCase{"OptionTopic", 'O', "Option Menu",
                                                    "Press any button to", "toggle that option"},
                                           HelpCase{"AnyOtherTopic", 'X', "Blah blah",
                                                    "Blah blah blah blah", "blah blah blah."}),
                         testing_support::CaseName());

// The captions are close: the box is "Option Menu", the menu that opens it is "Options Menu". The
// trace tells them apart.
TEST_F(MenuTest, HelpButtonOfTheOptionsMenuShowsTheOptionTopic) {
  ScreenTrace trace;
  script().Ctrl('O').Ctrl('H').Key(input::kEnterKey).Ctrl('M').Ctrl('Q').Ctrl('N');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);
  EXPECT_EQ(trace.screens(), (std::vector<std::string>{"Main Menu", kOptionsMenu, "Option Menu",
                                                       kOptionsMenu, "Main Menu", "Quit"}));
}

// --- Saving -------------------------------------------------------------------------------

TEST_F(MenuTest, SaveWritesTheWholeRecordIncludingTheDebugWord) {
  // The old file is filled with sevens, so a byte that the save failed to write would stand out in
  // the comparison.
  WriteFileBytes(kOptionsFile, std::string(6, '\x07'));
  std::vector<std::string> drawn_last;  // the window drawn last, at each wait
  ScreenTrace trace([&](const std::string&) { drawn_last.push_back(platform::CurrentScreen()); });
  store::configure cfg = Options(true);
  // Title off, jokes on, then Save; nothing is shown on success.
  script().Ctrl('O').Ctrl('T').Key(input::kEnterKey).Ctrl('J').Key(input::kEnterKey);
  // Save needs no Enter after it, as no box waits on success; the next key goes to the options
  // menu.
  script().Ctrl('S').Ctrl('M').Ctrl('Q').Ctrl('N');
  RunMainMenu(cfg);

  // The record is three 16-bit words, low byte first: title 0, jokes 1, debug 1. The length is
  // passed explicitly because the bytes contain zeros, at which a plain C string would end.
  EXPECT_EQ(ReadFileBytes(kOptionsFile), std::string("\0\0\1\0\1\0", 6));
  EXPECT_EQ(trace.screens(), (std::vector<std::string>{
                                 "Main Menu", kOptionsMenu, "Title Screen Toggle", kOptionsMenu,
                                 "Toggle Joke", kOptionsMenu, kOptionsMenu, "Main Menu", "Quit"}));
  // The disk notice was up during the save and is gone again.
  ASSERT_EQ(drawn_last.size(), 9u);
  // Index 6 is the first wait after Save. The trace reports the options menu there, while the
  // window drawn last is the notice, so it was drawn and removed without the menu being drawn
  // again.
  EXPECT_EQ(drawn_last[6], "Accessing Disk");
  // A single entry means that the save left neither a temporary file nor a backup.
  EXPECT_EQ(FolderEntries("."), (std::vector<std::string>{kOptionsFile}));
}

struct SaveFailure {
  const char* name;
  int failing_call;  // of the save's file operations, counted from 1
  const char* operation;
  // Ends with a blank, since the caption is built by plain joining: "Error " + "opening " +
  // "database.cfg file."
  const char* verb;
  bool replaced;  // the new file was already in place when the step failed
};

class OptionSaveFailure : public MenuTest, public ::testing::WithParamInterface<SaveFailure> {};

// The child process shows which window it waits in on its error output, so the parent sees
// the FileError box there and then the abnormal end.
TEST_P(OptionSaveFailure, EndsTheRunThroughFileErrorAndKeepsAWholeFile) {
  const SaveFailure& test = GetParam();
  // Title on, jokes off, debug off. The script turns jokes on before saving, so the old and the
  // new file differ in the second word.
  const std::string old_bytes("\1\0\0\0\0\0", 6);
  WriteFileBytes(kOptionsFile, old_bytes);
  // The last Enter answers the error box, after which the run ends.
  script().Ctrl('O').Ctrl('J').Key(input::kEnterKey).Ctrl('S').Key(input::kEnterKey);

  const std::string caption = std::string("Error ") + test.verb + "database.cfg file.";
  // The run takes place in the child process of the death test, so the parent can judge it by its
  // exit code, its error output and the files it leaves, not by any variable.
  EXPECT_EXIT(RunMainMenuFailingCall(test.failing_call, false), ::testing::ExitedWithCode(3),
              "waiting in \"" + caption + "\" after a failed " + test.operation +
                  "\nAbnormal program termination");

  // Either the complete old record or the complete new one must be there, never a mixture; the new
  // one has jokes at 1.
  EXPECT_EQ(ReadFileBytes(kOptionsFile),
            test.replaced ? std::string("\1\0\1\0\0\0", 6) : old_bytes);
  EXPECT_EQ(FolderEntries("."), (std::vector<std::string>{kOptionsFile}));
}

// The numbers follow the order of the save's file operations, so adding or moving one shifts the
// cases after it. Rename is the turning point: if call 7 fails the old file remains, if call 8
// fails the new one is already in place. Calls 1 to 3 report opening, 4 and 5 writing, 6 to 8
// closing.
INSTANTIATE_TEST_SUITE_P(
    Steps, OptionSaveFailure,
    ::testing::Values(SaveFailure{"OpenExisting", 1, "open existing", "opening ", false},
                      SaveFailure{"Open", 2, "open", "opening ", false},
                      SaveFailure{"SetMode", 3, "set mode", "opening ", false},
                      SaveFailure{"Write", 4, "write", "writing ", false},
                      SaveFailure{"Sync", 5, "sync", "writing ", false},
                      SaveFailure{"Close", 6, "close", "closing ", false},
                      SaveFailure{"Rename", 7, "rename", "closing ", false},
                      SaveFailure{"SyncFolder", 8, "sync folder", "closing ", true}),
    testing_support::CaseName{});

}  // namespace
