// The E.R.A. menu reached from the main menu: its layout, the no-data box of Edit and
// Remove, data coming and going with Add and Remove, and the redraw after Edit only.
#include <string>
#include <vector>

#include "input/event.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "support/menu_session.h"
#include "support/store_files.h"
#include "support/text_check.h"

namespace {

using menu_session::Options;
using menu_session::RunMainMenu;
using menu_session::ScreenTrace;
using testing_support::CentredLeft;
using testing_support::kAnyPaperButInk;
using testing_support::MakeRecord;
using testing_support::ReadFileBytes;
using testing_support::RecordFileBytes;
using testing_support::TextIs;
using testing_support::WriteFileBytes;

const char* const kDataFile = "data/program.dat";
const std::string kEra = "E.R.A. Menu";
const std::string kSorry = "Sorry, no data";

// Adds a record whose every text is "x", with the first media button.
void AddRecord(script::ScriptBackend& script) {
  script.Ctrl('A');
  for (int prompt = 0; prompt < 3; ++prompt) {
    script.Text("x").Key(input::kEnterKey);
  }
  script.Ctrl('A');
  for (int prompt = 0; prompt < 4; ++prompt) {
    script.Text("x").Key(input::kEnterKey);
  }
}

// The screens an addition passes through: two waits a text prompt, one in the media dialog.
void AddScreens(std::vector<std::string>& screens) {
  screens.insert(screens.end(), 6, "Add new data");
  screens.push_back("Add new dataMedia");
  screens.insert(screens.end(), 8, "Add new data");
}

void ExpectEraLayout() {
  // The window's raised frame from (219, 110) to (469, 350), nothing below it.
  EXPECT_EQ(platform::screen().Get(219, 110), platform::WHITE);
  EXPECT_EQ(platform::screen().Get(469, 350), platform::DARKGRAY);
  EXPECT_EQ(platform::screen().Get(300, 351), platform::BLACK);
  EXPECT_TRUE(TextIs(300, 137, "E.R.A. Menu", platform::WHITE, kAnyPaperButInk));
  const struct {
    const char* caption;
    int y;
    const char* description;
  } rows[] = {{"Edit", 160, "Edit record."},
              {"Remove", 200, "Remove record."},
              {"Add", 240, "Add record."},
              {"Menu", 280, "Main Menu"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.caption);
    EXPECT_EQ(platform::screen().Get(254, row.y), platform::WHITE);
    EXPECT_TRUE(TextIs(CentredLeft(row.caption, 286), row.y + 12, row.caption, platform::BLACK,
                       kAnyPaperButInk));
    EXPECT_TRUE(TextIs(339, row.y + 2, row.description, platform::YELLOW, kAnyPaperButInk));
  }
}

TEST_F(MenuTest, EditAndRemoveNeedDataWhichAddProvides) {
  bool checked_box = false;
  ScreenTrace trace([&](const std::string& screen) {
    if (screen == kSorry && !checked_box) {
      checked_box = true;
      EXPECT_TRUE(TextIs(220, 220, "There is no data to edit.", platform::BLACK, kAnyPaperButInk));
      EXPECT_TRUE(TextIs(172, 235, "You can only select add at this time.", platform::BLACK,
                         kAnyPaperButInk));
    }
  });
  script().Ctrl('E');
  script().Ctrl('E').Key(input::kEnterKey);
  script().Ctrl('R').Key(input::kEnterKey);
  AddRecord(script());
  // Now Edit reaches the picker; Select, then Cancel in the field dialog.
  script().Ctrl('E').Ctrl('S').Ctrl('C');
  script().Ctrl('M').Ctrl('V').Key(input::kEscapeKey).Ctrl('Q').Ctrl('N');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);

  std::vector<std::string> expected = {"Main Menu", kEra, kSorry, kEra, kSorry, kEra};
  AddScreens(expected);
  expected.insert(expected.end(), {kEra, "Edit Record", "Field Selection", kEra, "Main Menu",
                                   "Program Record", "Main Menu", "Quit"});
  EXPECT_EQ(trace.screens(), expected);
  EXPECT_TRUE(checked_box);
}

TEST_F(MenuTest, RemovingTheOnlyRecordLeavesNoData) {
  WriteFileBytes(kDataFile, RecordFileBytes({MakeRecord("Alpha")}));
  ScreenTrace trace;
  script().Ctrl('E').Ctrl('R').Ctrl('S').Ctrl('Y');
  script().Ctrl('E').Key(input::kEnterKey).Ctrl('R').Key(input::kEnterKey);
  script().Ctrl('M').Ctrl('V').Key(input::kEnterKey).Ctrl('Q').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);

  EXPECT_EQ(trace.screens(),
            (std::vector<std::string>{"Main Menu", kEra, "Remove Record", "Delete record", kEra,
                                      kSorry, kEra, kSorry, kEra, "Main Menu",
                                      "Error, no data in memory.", "Main Menu", "Quit"}));
  EXPECT_EQ(ReadFileBytes(kDataFile), "");
}

// A marker pixel put on the menu's screen survives the no-data box, an addition and a
// removal called off, and is gone after an edit, which redraws the menu on a cleared screen.
TEST_F(MenuTest, EraMenuRedrawsOnlyAfterEdit) {
  Frame first_look;
  std::vector<bool> marker_seen;
  ScreenTrace trace([&](const std::string& screen) {
    if (screen != kEra) {
      return;
    }
    if (first_look.empty()) {
      first_look = Snapshot();
      SavePng("era_menu");
      ExpectEraLayout();
      platform::putpixel(5, 5, platform::WHITE);
      return;
    }
    marker_seen.push_back(Pixel(5, 5) == platform::WHITE);
    if (marker_seen.size() == 4) {
      EXPECT_TRUE(RectMatches(0, 0, 639, 479, first_look));
    }
  });
  script().Ctrl('E');
  script().Ctrl('E').Key(input::kEnterKey);
  AddRecord(script());
  script().Ctrl('R').Ctrl('S').Ctrl('N').Key(input::kEnterKey);  // No, then the notice
  script().Ctrl('E').Ctrl('S').Ctrl('C');
  script().Ctrl('M').Ctrl('Q').Ctrl('N');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);

  EXPECT_EQ(marker_seen, (std::vector<bool>{true, true, true, false}));
}

}  // namespace
