// The main menu as a user meets it: its layout with and without the debug option, which
// screens make it redraw itself, the no-data boxes of View and Search, and the Quit question
// (also asked when the window is closed).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "input/event.h"
#include "platform/graphics.h"
#include "support/case_name.h"
#include "support/field_dialog_clicks.h"
#include "support/menu_session.h"
#include "support/store_files.h"
#include "support/text_check.h"

namespace {

using menu_session::Options;
using menu_session::RunMainMenu;
using menu_session::ScreenTrace;
using testing_support::CentredLeft;
using testing_support::FieldClickY;
using testing_support::FileExists;
using testing_support::kAnyPaperButInk;
using testing_support::kFieldClickX;
using testing_support::MakeRecord;
using testing_support::ReadFileBytes;
using testing_support::RecordFileBytes;
using testing_support::TextIs;
using testing_support::WriteFileBytes;

// The point (5, 5) lies outside the main window, whose corner is at (169, 50), so drawing the menu
// does not paint over it and only clearing the whole screen wipes it out.
constexpr int kMarkerX = 5;
constexpr int kMarkerY = 5;

// Callers write the file before RunMainMenu, so that the menu starts with one record in memory.
// The path is relative to the folder the test runs in.
void WriteOneRecord() {
  WriteFileBytes("data/program.dat", RecordFileBytes({MakeRecord("Paint Shop", "Acme")}));
}

// --- Layout ---------------------------------------------------------------------------

struct Layout {
  // The name also goes into the picture's file name, as in main_menu_debug.
  const char* name;
  bool debug;
  int bottom;  // the last row of the main window
};

class MainMenuLayout : public MenuTest, public ::testing::WithParamInterface<Layout> {};

// The checks read the screen after PlainMainMenu has returned, because it leaves the finished menu
// there; no trace callback is needed.
TEST_P(MainMenuLayout, ShowsItsButtonsAndDescriptions) {
  const Layout& layout = GetParam();
  PlainMainMenu(layout.debug);
  // A screen of a few flat colours makes a small picture, since the PNG writer compresses.
  const std::string picture = SavePng(std::string("main_menu_") + layout.name);
  EXPECT_LT(std::filesystem::file_size(picture), 10'000u);

  // The window: raised frame from (169, 50) to (414, bottom), engraved inner frame, caption.
  EXPECT_EQ(Pixel(169, 50), platform::WHITE);
  // A raised frame is white at its top left and dark grey at its bottom right. With debug the last
  // row is 440, so row 441 must already be background.
  EXPECT_EQ(Pixel(414, layout.bottom), platform::DARKGRAY);
  EXPECT_EQ(Pixel(300, layout.bottom + 1), platform::BLACK);
  // The engraved frame has the shades the other way round, dark above and light below, and sits 10
  // pixels inside the window: row 60 at the top, row 430 at the bottom with debug.
  EXPECT_EQ(Pixel(300, 60), platform::DARKGRAY);
  EXPECT_EQ(Pixel(300, layout.bottom - 10), platform::WHITE);
  EXPECT_TRUE(TextIs(255, 77, "Main Menu", platform::WHITE, kAnyPaperButInk));

  // y is the top row of the button; the caption and the description lines are placed relative to
  // it.
  struct Row {
    const char* caption;
    int y;
    std::vector<const char*> lines;
  };
  std::vector<Row> rows = {
      {"View", 100, {"View all", "records"}},
      {"Search", 140, {"Search for", "records"}},
      {"E.R.A.", 180, {"Edit, remove,", "and add records"}},
      {"Option", 220, {"Change/view", "options"}},
      {"About", 260, {"About program"}},
      {"Quit", 300, {"Exit program"}},
      {"Help", 340, {"A little help"}},
  };
  // Buttons are 40 rows apart, so the eighth one at 380 is what makes the debug window 40 rows
  // taller, 440 instead of 400.
  if (layout.debug) {
    rows.push_back({"Create", 380, {"Create new", "records"}});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    // These are opposite corners of the button's raised face, which spans columns 194 to 258;
    // captions are therefore centred on column 226.
    EXPECT_EQ(Pixel(194, row.y), platform::WHITE);
    EXPECT_EQ(Pixel(258, row.y + 32), platform::DARKGRAY);
    EXPECT_TRUE(TextIs(CentredLeft(row.caption, 226), row.y + 12, row.caption, platform::BLACK,
                       kAnyPaperButInk));
    for (std::size_t i = 0; i < row.lines.size(); ++i) {
      // Description lines are 14 rows apart: for Search at 140 they start at 142 and 156.
      EXPECT_TRUE(TextIs(279, row.y + 2 + 14 * static_cast<int>(i), row.lines[i], platform::YELLOW,
                         kAnyPaperButInk));
    }
  }
  if (!layout.debug) {
    // No Create button and no "Create new" below the Help row.
    EXPECT_TRUE(RectIs(180, 380, 403, layout.bottom - 11, platform::LIGHTGRAY));
  }
}

INSTANTIATE_TEST_SUITE_P(Options, MainMenuLayout,
                         ::testing::Values(Layout{"debug", true, 440}, Layout{"plain", false, 400}),
                         testing_support::CaseName{});

// The ignored key shows as a second wait in the main menu with no other screen between. Answering
// No at the end matters too, since Yes would create the data file that must be absent.
TEST_F(MenuTest, WithoutDebugTheCreateHotkeyDoesNothing) {
  ScreenTrace trace;
  script().Ctrl('C').Ctrl('Q').Ctrl('N');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);

  EXPECT_EQ(trace.screens(), (std::vector<std::string>{"Main Menu", "Main Menu", "Quit"}));
  EXPECT_FALSE(FileExists("data/program.dat"));
}

// --- Redrawing --------------------------------------------------------------------------

struct RedrawCase {
  // act scripts one trip that starts and ends in the main menu; the test itself adds the Quit and
  // No that finish the run.
  const char* name;
  bool with_data;
  std::function<void(script::ScriptBackend&)> act;
  bool redrawn;
};

class MainMenuRedraw : public MenuTest, public ::testing::WithParamInterface<RedrawCase> {};

// A marker pixel outside the menu survives only when the menu did not clear the screen; the
// rest of the screen must be the menu exactly as first drawn either way.
TEST_P(MainMenuRedraw, RedrawsInFullOnlyAfterScreensThatClearTheDisplay) {
  const RedrawCase& test = GetParam();
  if (test.with_data) {
    WriteOneRecord();
  }
  // The reference picture has to be taken before the marker is placed, as the final comparison
  // covers the whole screen.
  const Frame plain = PlainMainMenu(false);

  // Clearing removes the menu left by the reference run. Otherwise the old picture could satisfy
  // the comparison even if the second run drew nothing.
  platform::cleardevice();
  // The marker is placed before the run, so the cases that expect it to survive also require that
  // the menu's first drawing does not clear the screen.
  platform::putpixel(kMarkerX, kMarkerY, platform::WHITE);
  test.act(script());
  script().Ctrl('Q').Ctrl('N');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);

  EXPECT_EQ(Pixel(kMarkerX, kMarkerY), test.redrawn ? platform::BLACK : platform::WHITE);
  // The reference has black at this point, so a surviving marker must be painted over before
  // comparing; after a redraw this changes nothing.
  platform::putpixel(kMarkerX, kMarkerY, platform::BLACK);
  EXPECT_TRUE(RectMatches(0, 0, 639, 479, plain));
}

// Search appears with and without data because the outcome differs: a real search goes through
// screens that clear the display, while the no-data box is just put up and taken away. The title
// typed in the first case differs from that of the single record, so nothing matches.
INSTANTIATE_TEST_SUITE_P(
    Screens, MainMenuRedraw,
    ::testing::Values(
        RedrawCase{"EraMenu", false, [](auto& s) { s.Ctrl('E').Ctrl('M'); }, true},
        RedrawCase{"OptionMenu", false, [](auto& s) { s.Ctrl('O').Ctrl('M'); }, true},
        RedrawCase{"Help", false, [](auto& s) { s.Ctrl('H').Key(input::kEnterKey); }, true},
        RedrawCase{"SearchWithoutMatch", true,
                   [](auto& s) {
                     // Title in the field dialog, a title nobody has, OK on "not found".
                     s.Ctrl('S')
                         .Click(kFieldClickX, FieldClickY('T'))
                         .Text("Nothing")
                         .Key(input::kEnterKey);
                     s.Key(input::kEnterKey);
                   },
                   true},
        RedrawCase{"View", true, [](auto& s) { s.Ctrl('V').Key(input::kEscapeKey); }, false},
        RedrawCase{"About", false, [](auto& s) { s.Ctrl('A').Key(input::kEnterKey); }, false},
        RedrawCase{"ViewWithoutData", false, [](auto& s) { s.Ctrl('V').Key(input::kEnterKey); },
                   false},
        RedrawCase{"SearchWithoutData", false, [](auto& s) { s.Ctrl('S').Key(input::kEnterKey); },
                   false},
        RedrawCase{"QuitEscape", false, [](auto& s) { s.Ctrl('Q').Key(input::kEscapeKey); }, false},
        RedrawCase{"QuitCancel", false, [](auto& s) { s.Ctrl('Q').Ctrl('C'); }, false}),
    testing_support::CaseName{});

// --- No data ------------------------------------------------------------------------------

enum class DataFile { kNone, kEmpty };

// first_line depends on debug and not on the state of the file; the second line of the box is the
// same in all cases.
struct NoDataCase {
  const char* name;
  bool debug;
  DataFile file;
  char hotkey;  // 'V' View or 'S' Search
  const char* first_line;
};

class MainMenuNoData : public MenuTest, public ::testing::WithParamInterface<NoDataCase> {};

// A missing data file and one of zero length must both count as no data.
TEST_P(MainMenuNoData, ViewAndSearchShowTheNoDataBox) {
  const NoDataCase& test = GetParam();
  if (test.file == DataFile::kEmpty) {
    WriteFileBytes("data/program.dat", "");
  }
  // The text checks run inside the callback, so a box that never appeared would skip them
  // silently; the count of exactly one rules that out.
  int boxes = 0;
  ScreenTrace trace([&](const std::string& screen) {
    if (screen == "Error, no data in memory.") {
      ++boxes;
      EXPECT_TRUE(TextIs(CentredLeft(test.first_line), 220, test.first_line, platform::BLACK,
                         kAnyPaperButInk));
      EXPECT_TRUE(TextIs(216, 235, "to enter data into memory.", platform::BLACK, kAnyPaperButInk));
    }
  });
  script().Ctrl(test.hotkey).Key(input::kEnterKey).Ctrl('Q').Ctrl('N');
  store::configure cfg = Options(test.debug);
  RunMainMenu(cfg);

  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(trace.screens(), (std::vector<std::string>{"Main Menu", "Error, no data in memory.",
                                                       "Main Menu", "Quit"}));
}

constexpr const char* kPlainHint = "Please select the E.R.A.";
// The longer hint belongs to the debug menu, the one that has a Create button.
constexpr const char* kDebugHint = "Please select the E.R.A. or Create button";

INSTANTIATE_TEST_SUITE_P(
    Cases, MainMenuNoData,
    ::testing::Values(NoDataCase{"ViewNoFile", false, DataFile::kNone, 'V', kPlainHint},
                      NoDataCase{"SearchNoFile", false, DataFile::kNone, 'S', kPlainHint},
                      NoDataCase{"ViewNoFileDebug", true, DataFile::kNone, 'V', kDebugHint},
                      NoDataCase{"SearchNoFileDebug", true, DataFile::kNone, 'S', kDebugHint},
                      NoDataCase{"ViewEmptyFile", false, DataFile::kEmpty, 'V', kPlainHint},
                      NoDataCase{"SearchEmptyFile", false, DataFile::kEmpty, 'S', kPlainHint}),
    testing_support::CaseName{});

// --- Quit ---------------------------------------------------------------------------------

TEST_F(MenuTest, QuitAsksWhetherToSave) {
  // The text has to be read while the question is waiting, because the box is gone once the run
  // ends.
  ScreenTrace trace([](const std::string& screen) {
    if (screen == "Quit") {
      EXPECT_TRUE(TextIs(264, 220, "Do you wish to", platform::BLACK, kAnyPaperButInk));
      EXPECT_TRUE(TextIs(280, 235, "save data?", platform::BLACK, kAnyPaperButInk));
    }
  });
  script().Ctrl('Q').Ctrl('N');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);
  EXPECT_EQ(trace.screens(), (std::vector<std::string>{"Main Menu", "Quit"}));
  EXPECT_FALSE(FileExists("data/program.dat"));
}

// Yes writes the file even when there are no records, which gives a file of zero bytes and not a
// missing one.
TEST_F(MenuTest, YesWithAnEmptyCatalogueLeavesAnEmptyDataFile) {
  script().Ctrl('Q').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);
  // ASSERT ends the test here if the file is missing, since its size would then mean nothing.
  ASSERT_TRUE(FileExists("data/program.dat"));
  EXPECT_EQ(ReadFileBytes("data/program.dat").size(), 0u);
}

TEST_F(MenuTest, ClosingTheWindowAtTheMainMenuAsksTheQuitQuestion) {
  WriteOneRecord();
  const std::string saved = ReadFileBytes("data/program.dat");
  ScreenTrace trace;
  // In the E.R.A. menu a close request is ignored; at the main menu it asks, and Yes saves.
  script().Ctrl('E').CloseRequest().Ctrl('M').CloseRequest().Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);

  // The ignored close request shows as the second wait in the E.R.A. menu. The later one leads
  // from the main menu straight to Quit.
  EXPECT_EQ(trace.screens(), (std::vector<std::string>{"Main Menu", "E.R.A. Menu", "E.R.A. Menu",
                                                       "Main Menu", "Quit"}));
  // Nothing was edited, so loading and saving again must give back the same bytes, and the backup
  // holds the file as it was before the save.
  EXPECT_EQ(ReadFileBytes("data/program.dat"), saved);
  EXPECT_EQ(ReadFileBytes("data/program.dat.bak"), saved);
}

TEST_F(MenuTest, ClosingTheWindowAndCancellingGoesBackToTheMenu) {
  const Frame plain = PlainMainMenu(false);
  ScreenTrace trace;
  // Escape calls off the question raised by the close request; the menu then waits again and needs
  // a normal Quit to end the run.
  script().CloseRequest().Key(input::kEscapeKey).Ctrl('Q').Ctrl('N');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);
  EXPECT_EQ(trace.screens(), (std::vector<std::string>{"Main Menu", "Quit", "Main Menu", "Quit"}));
  EXPECT_TRUE(RectMatches(0, 0, 639, 479, plain));
}

}  // namespace
