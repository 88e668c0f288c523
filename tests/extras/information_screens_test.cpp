// The help screen, the about window and the no-data box: their texts at their pixels and
// inside their windows, the ways out, and what each leaves on the screen behind it.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "extras/about.h"
#include "extras/extras_fixture.h"
#include "extras/no_data.h"
#include "extras/read_me.h"
#include "input/event.h"
#include "input/mouse.h"
#include "platform/mouse_driver.h"

namespace {

using platform::BLACK;
using platform::BLUE;

struct ExpectedLine {
  int y;
  std::string text;
};

// Each line starts at x 225 and must end before the window's inner right edge, x + width - 2
// (the raised border is two pixels wide). TextIs, which wants light-gray paper all around
// the letters, also shows that no line touches the engraved frame 10 pixels further in.
void ExpectLinesInside(const std::vector<ExpectedLine>& lines, int window_right) {
  for (const ExpectedLine& line : lines) {
    const int last_pixel = 225 + 8 * static_cast<int>(line.text.size()) - 1;
    EXPECT_LT(last_pixel, window_right - 2) << "\"" << line.text << "\" runs out of its window";
  }
}

const std::vector<ExpectedLine> kHelpLines = {
    {135, "Command line arguments:"},
    {150, "nojoke - disable happy face"},
    {165, "notitle - disable main title"},
    {180, "debug - allow creation of new data file"},
    {210, "This program is meant to be used with a mouse."},
    {225, "Everything can be used via keyboard with the"},
    {240, "exception of certain selection of fields."},
    {255, "The buttons can be selected from the keyboard"},
    {270, "by holding down the control key and hitting"},
    {285, "the underlined letter on the button."},
    {300, "Any questions remaining should be sent to me"},
    {315, "via email at tobrak@example.org"},
};

const std::vector<ExpectedLine> kAboutLines = {
    {135, "Tarvik Systems, Ind."},
    {150, "Programed By Tobrak"},
    {165, "tobrak@example.org"},
    {180, "http://www.example.org/~tobrak"},
};

TEST_F(ExtrasTest, HelpScreenClearsTheScreenShowsItsNotesAndStaysAfterOk) {
  PaintPattern();
  input::mouse.ShowMouse();
  auto expect_help = [] {
    for (const ExpectedLine& line : kHelpLines) {
      EXPECT_TRUE(TextIs(225, line.y, line.text, BLACK));
    }
    // Cleared around the window, which spans 200..610 x 80..380.
    EXPECT_TRUE(RectIs(0, 0, 199, 479, BLACK));
    EXPECT_TRUE(RectIs(611, 0, 639, 479, BLACK));
    EXPECT_TRUE(RectIs(200, 0, 610, 79, BLACK));
    EXPECT_TRUE(RectIs(200, 381, 610, 479, BLACK));
  };
  WhenWaiting([&] {
    expect_help();
    EXPECT_TRUE(platform::mouse_driver().PointerVisible());
    SavePng("help_screen");
  });
  script().Key(input::kEnterKey);

  extras::ReadMe();

  // Nothing is put back: the main menu redraws itself after the help screen.
  expect_help();
  ExpectLinesInside(kHelpLines, 200 + 410);
}

TEST_F(ExtrasTest, AboutWindowShowsItsLinesInBlueAndPutsTheScreenBack) {
  PaintPattern();
  input::mouse.ShowMouse();
  const Frame before = Snapshot();
  WhenWaiting([&] {
    for (const ExpectedLine& line : kAboutLines) {
      EXPECT_TRUE(TextIs(225, line.y, line.text, BLUE));
    }
    EXPECT_TRUE(RectMatches(0, 0, 199, 479, before));
    SavePng("about_window");
  });
  // The OK button stands at x 350 - 32 and 50 pixels above the window's bottom edge (280).
  script().Click(350, 245);

  extras::About();

  EXPECT_TRUE(ScreenMatches(before));
  ExpectLinesInside(kAboutLines, 200 + 300);
}

struct NoDataCase {
  int debug_mode;
  std::string first_line;
};

void PrintTo(const NoDataCase& box, std::ostream* out) {
  *out << "debug_mode " << box.debug_mode;
}

class NoDataTest : public ExtrasTest, public ::testing::WithParamInterface<NoDataCase> {};

TEST_P(NoDataTest, BoxNamesCreateOnlyWithTheDebugOptionAndPutsTheScreenBack) {
  const NoDataCase& param = GetParam();
  const std::string second_line = "to enter data into memory.";
  PaintPattern();
  input::mouse.ShowMouse();
  const Frame before = Snapshot();
  WhenWaiting([&] {
    // The box is centred on x 320 with its lines at y + 56 and y + 71 (y 164).
    const int first_left = CentredLeft(param.first_line);
    const int second_left = CentredLeft(second_line);
    EXPECT_TRUE(TextIs(first_left, 220, param.first_line, BLACK));
    EXPECT_TRUE(TextIs(second_left, 235, second_line, BLACK));
    // Nothing more stands on the first line, to the right of its text, inside the box
    // (its right edge at 320 + width/2, the width set by the longest text plus 60).
    const int longest = static_cast<int>(std::max(param.first_line.size(), second_line.size()));
    const int box_right = 320 + std::max(8 * longest + 60, 260) / 2;
    const int first_right = first_left + 8 * static_cast<int>(param.first_line.size());
    EXPECT_TRUE(RectIs(first_right, 220, box_right - 3, 227, platform::LIGHTGRAY));
    SavePng("no_data_debug_" + std::to_string(param.debug_mode));
  });
  script().Key(input::kEnterKey);

  store::configure cfg;
  cfg.debug_mode = static_cast<std::int16_t>(param.debug_mode);
  extras::NoDataError(cfg);

  EXPECT_TRUE(ScreenMatches(before));
}

INSTANTIATE_TEST_SUITE_P(
    DebugOption, NoDataTest,
    ::testing::Values(NoDataCase{0, "Please select the E.R.A."},
                      NoDataCase{1, "Please select the E.R.A. or Create button"},
                      NoDataCase{2, "Please select the E.R.A."}),
    [](const auto& param_info) { return "Debug" + std::to_string(param_info.param.debug_mode); });

}  // namespace
