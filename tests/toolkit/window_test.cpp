// The window base and the caption windows: panel edges, caption bar, text layout, the saved
// background and the too-large-image error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "input/mouse.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "support/pattern.h"
#include "support/scripted_test.h"
#include "support/text_check.h"
#include "toolkit/cap_t_windw.h"
#include "toolkit/cap_windw.h"
#include "toolkit/toolkit_checks.h"
#include "toolkit/windw.h"

namespace {

using platform::BLACK;
using platform::DARKGRAY;
using platform::LIGHTGRAY;
using platform::WHITE;
using testing_support::CentredLeft;
using testing_support::TextIs;
using toolkit::kInnerFrame;
using toolkit::kNoInnerFrame;
using toolkit::kNoSaveBackground;
using toolkit::kSaveBackground;
using toolkit_checks::EdgesAre;

// Checks windows by exact pixels on a 640x480 screen. A window takes its left, top, width and
// height, and its right and bottom edges are inclusive, so 100 plus 200 puts the right edge at
// 300. Building one draws nothing; DrawWindow saves the background if asked to, and the destructor
// puts it back, which is why several tests close a scope before they compare.
class WindowTest : public ScriptedTest {};

TEST_F(WindowTest, PanelIsRaisedLightGrayWithEngravedInnerFrame) {
  toolkit::Windw window(100, 50, 200, 120, kInnerFrame, kNoSaveBackground);
  window.DrawWindow();

  EXPECT_TRUE(EdgesAre(100, 50, 300, 170, WHITE, DARKGRAY));
  // Inside the edges light gray, but for the engraved frame 10 pixels in.
  EXPECT_TRUE(RectIs(102, 52, 298, 59, LIGHTGRAY));
  // The inner frame runs from (110, 60) to (290, 160) with the panel's colours swapped, dark at
  // the top and left, which makes it look cut in. The corner (290, 60) belongs to the white right
  // column.
  EXPECT_TRUE(RectIs(110, 60, 289, 60, DARKGRAY));   // its top row, but the top right end
  EXPECT_TRUE(RectIs(110, 61, 110, 159, DARKGRAY));  // its left column
  EXPECT_TRUE(RectIs(110, 160, 290, 160, WHITE));    // its bottom row
  EXPECT_TRUE(RectIs(290, 60, 290, 160, WHITE));     // its right column
  EXPECT_TRUE(RectIs(111, 61, 289, 159, LIGHTGRAY));
  EXPECT_TRUE(RectIs(291, 60, 298, 168, LIGHTGRAY));
  // Nothing outside the frame.
  EXPECT_TRUE(RectIs(100, 171, 300, 171, BLACK));
  // One column past the right edge, which catches a panel drawn a pixel too wide.
  EXPECT_TRUE(RectIs(301, 50, 301, 171, BLACK));
  SavePng("windw_inner_frame");
}

TEST_F(WindowTest, WithoutInnerFrameThePanelIsPlain) {
  toolkit::Windw window(10, 10, 60, 40, kNoInnerFrame, kNoSaveBackground);
  window.DrawWindow();
  EXPECT_TRUE(EdgesAre(10, 10, 70, 50, WHITE, DARKGRAY));
  EXPECT_TRUE(RectIs(12, 12, 68, 48, LIGHTGRAY));
}

TEST_F(WindowTest, CaptionBarIsSunkenWithCentredWhiteCaption) {
  // The odd width of 301 tests the rounding: 100 + 301 / 2 is 250, while the right edge is 401.
  toolkit::CapWindw window(100, 100, 301, 150, kNoInnerFrame, kNoSaveBackground, "Caption");
  window.DrawWindow();

  // L 100, T 100, R 401: white left and top, black right and bottom.
  EXPECT_TRUE(RectIs(120, 120, 120, 139, WHITE));
  EXPECT_TRUE(RectIs(120, 120, 380, 120, WHITE));
  EXPECT_TRUE(RectIs(381, 120, 381, 140, BLACK));
  EXPECT_TRUE(RectIs(120, 140, 381, 140, BLACK));
  // width/2 rounds down: centred on 250, so 7 characters start at 222.
  EXPECT_TRUE(TextIs(222, 127, "Caption", WHITE, DARKGRAY));
  // Seven characters of 8 pixels cover 222 to 277, so the bar must be plain on both sides of them.
  EXPECT_TRUE(RectIs(121, 121, 221, 139, DARKGRAY));
  EXPECT_TRUE(RectIs(278, 121, 380, 139, DARKGRAY));
  EXPECT_TRUE(RectIs(102, 102, 399, 119, LIGHTGRAY));
  EXPECT_TRUE(RectIs(102, 141, 399, 248, LIGHTGRAY));
  // Drawing a captioned window also makes its caption the name of the current screen.
  EXPECT_STREQ(platform::CurrentScreen(), "Caption");
  SavePng("cap_windw");
}

// The window keeps the first 60 characters, which are 480 pixels wide. With the middle at 639 / 2
// = 319, the text starts at 319 - 240 = 79.
TEST_F(WindowTest, CaptionIsCutToSixtyCharacters) {
  const std::string long_caption(70, 'W');
  toolkit::CapWindw window(0, 0, 639, 100, kNoInnerFrame, kNoSaveBackground, long_caption.c_str());
  EXPECT_EQ(std::string(window.Caption()), std::string(60, 'W'));
  window.DrawWindow();
  EXPECT_TRUE(TextIs(319 - 240, 27, window.Caption(), WHITE, DARKGRAY));
}

TEST_F(WindowTest, SetCaptionRedrawsOnlyTheCaptionBar) {
  toolkit::CapWindw window(100, 100, 300, 150, kInnerFrame, kNoSaveBackground, "First caption");
  window.DrawWindow();
  platform::setcolor(platform::RED);
  // This line lies below the caption bar, which ends at row 140, so a SetCaption that redrew the
  // whole panel would wipe it out.
  platform::line(130, 160, 370, 160);  // contents the caller drew
  const Frame before = Snapshot();

  window.SetCaption("Second");
  EXPECT_EQ(toolkit_checks::ChangedOutside(before, 120, 120, 380, 140), 0);
  EXPECT_TRUE(TextIs(CentredLeft("Second", 250), 127, "Second", WHITE, DARKGRAY));
  // "Second" starts at 250 - 24 = 226, whereas the 13 characters of the first caption started at
  // 198. This stretch is gray only if the old text was erased.
  EXPECT_TRUE(RectIs(121, 121, 225, 139, DARKGRAY));
  EXPECT_STREQ(platform::CurrentScreen(), "Second");
}

// Text placed in a window's own coordinates stands 25 pixels right of and 55 below the
// window's top left corner plus the offsets given, wherever the window is, in the colour set
// before, and touches nothing else.
TEST_F(WindowTest, DrawTextStandsAtTheContentOriginOfItsWindow) {
  struct Case {
    int x, y, across, down;
  };
  // The cases cover no offset, offsets to the right and down, and negative ones. The second places
  // its text at 37 + 25 + 54 = 116 and 21 + 55 + 105 = 181.
  for (const Case c : {Case{200, 80, 0, 0}, Case{37, 21, 54, 105}, Case{300, 200, -1, -5}}) {
    platform::cleardevice();
    toolkit::CapWindw window(c.x, c.y, 250, 200, toolkit::kInnerFrame, toolkit::kNoSaveBackground,
                             "Contents");
    window.DrawWindow();
    const Frame drawn = Snapshot();

    platform::setcolor(platform::BLUE);
    window.DrawText(c.across, c.down, "Tarvik");
    const int left = c.x + 25 + c.across;
    const int top = c.y + 55 + c.down;
    EXPECT_TRUE(TextIs(left, top, "Tarvik", platform::BLUE, LIGHTGRAY))
        << "window at " << c.x << "," << c.y << ", text at +" << c.across << ",+" << c.down;
    // Six characters of 8 by 8 pixels end at left + 47 and top + 7; a pixel changed beyond that
    // would be a stray one.
    EXPECT_EQ(toolkit_checks::ChangedOutside(drawn, left, top, left + 6 * 8 - 1, top + 7), 0);
  }
}

// Short texts give the minimum of 230 by 150, placed at 320 - 115 = 205. The three one-pixel
// strips beside and below the panel must still be black.
TEST_F(WindowTest, ShortTextsGiveTheSmallestCentredWindow) {
  toolkit::CapTWindw window("Note", "Hello", "World");
  EXPECT_EQ(window.Left(), 205);
  EXPECT_EQ(window.Top(), 164);
  EXPECT_EQ(window.Width(), 230);
  EXPECT_EQ(window.Height(), 150);
  window.DrawWindow();

  EXPECT_TRUE(EdgesAre(205, 164, 435, 314, WHITE, DARKGRAY));
  EXPECT_TRUE(RectIs(204, 164, 204, 314, BLACK));
  EXPECT_TRUE(RectIs(436, 164, 436, 314, BLACK));
  EXPECT_TRUE(RectIs(205, 315, 435, 315, BLACK));
  EXPECT_TRUE(RectIs(226, 185, 414, 190, DARKGRAY));  // the caption bar above its text
  EXPECT_TRUE(TextIs(CentredLeft("Note"), 191, "Note", WHITE, DARKGRAY));
  EXPECT_TRUE(TextIs(CentredLeft("Hello"), 220, "Hello", BLACK, LIGHTGRAY));
  EXPECT_TRUE(TextIs(CentredLeft("World"), 235, "World", BLACK, LIGHTGRAY));
  SavePng("cap_t_windw_two_lines");
}

// The single line stands at 232 instead of 220. The blank areas above and below it show that the
// empty second line left no trace.
TEST_F(WindowTest, OneLineIsDrawnTwelvePixelsLower) {
  toolkit::CapTWindw window("Note", "Hello", "");
  window.DrawWindow();
  EXPECT_TRUE(TextIs(300, 232, "Hello", BLACK, LIGHTGRAY));
  EXPECT_TRUE(RectIs(207, 205, 433, 231, LIGHTGRAY));
  EXPECT_TRUE(RectIs(207, 240, 433, 312, LIGHTGRAY));
  SavePng("cap_t_windw_one_line");
}

// A text needs 8 pixels a character plus 60, with 230 as the minimum: 26 characters give 268, 22
// give 236, and 21 need only 228 and so get 230. The cases let the caption, the first line and the
// second line take turns at being long.
TEST_F(WindowTest, WidthFollowsTheLongestText) {
  struct Case {
    const char* caption;
    const char* line1;
    const char* line2;
    int width;
  };
  // These strings must outlive the table, which keeps only pointers into them.
  const std::string caption_26(26, 'c');
  const std::string line_21(21, 'l');
  const Case cases[] = {
      {"Tarvik Systems, Ind.", "Thank you for using this", "Software Database program.", 268},
      {caption_26.c_str(), "a", "", 268},
      {"a", "b", line_21.c_str(), 230},  // 21 characters need 228
      {"a", line_21.c_str(), "xxxxxxxxxxxxxxxxxxxxxx", 236},
  };
  for (const Case& c : cases) {
    toolkit::CapTWindw window(c.caption, c.line1, c.line2);
    EXPECT_EQ(window.Width(), c.width) << c.caption << " / " << c.line1 << " / " << c.line2;
    EXPECT_EQ(window.Left(), 320 - c.width / 2);
  }
}

TEST_F(WindowTest, ALineOfFortySixCharactersStillFits) {
  const std::string line(46, 'x');
  testing_support::PaintPattern();
  const Frame before = Snapshot();
  {
    toolkit::CapTWindw window("Big", line.c_str(), "");
    EXPECT_EQ(window.Width(), 428);
    EXPECT_EQ(window.Left(), 106);
    // The window is 429 by 151 pixels with both edges counted. At four planes of 54 bytes a row
    // that is 4 * 54 * 151 = 32616 bytes, plus 6 for the header.
    EXPECT_EQ(platform::imagesize(106, 164, 534, 314), 32622u);
    window.DrawWindow();
    EXPECT_TRUE(EdgesAre(106, 164, 534, 314, WHITE, DARKGRAY));
    EXPECT_TRUE(TextIs(CentredLeft(line), 232, line.c_str(), BLACK, LIGHTGRAY));
  }
  EXPECT_TRUE(RectMatches(0, 0, 639, 479, before));
}

TEST_F(WindowTest, ALineOfFortySevenCharactersEndsTheRun) {
  const std::string line(47, 'x');
  toolkit::CapTWindw window("Big", line.c_str(), "");
  // Building the window succeeds even at this width. The run ends only in DrawWindow, where the
  // background has to be stored.
  EXPECT_EQ(window.Width(), 436);
  // The statement runs in a child process, so its exit and its redirected streams leave the other
  // tests alone.
  EXPECT_EXIT(
      {
        // No user: the key wait reads the end of input. The message goes to standard output,
        // which the death test reads on standard error.
        std::freopen("/dev/null", "r", stdin);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        window.DrawWindow();
      },
      ::testing::ExitedWithCode(3),
      "^ERROR: Image too large to store\\.\nPress a key to exit\\.Abnormal program termination");
}

TEST_F(WindowTest, DestroyingRestoresTheScreenExactly) {
  testing_support::PaintPattern();
  const Frame before = Snapshot();
  // Built with new so that the delete below marks the exact moment of the restoration. The left
  // edge of 37 is not a multiple of 8, so a restore that worked in whole bytes of 8 pixels would
  // show.
  auto* window = new toolkit::CapWindw(37, 21, 300, 200, kInnerFrame, kSaveBackground, "Saved");
  window->DrawWindow();
  EXPECT_TRUE(EdgesAre(37, 21, 337, 221, WHITE, DARKGRAY));
  delete window;
  EXPECT_TRUE(RectMatches(0, 0, 639, 479, before));
}

TEST_F(WindowTest, AWindowThatSavedNothingStaysOnTheScreen) {
  testing_support::PaintPattern();
  {
    toolkit::CapWindw window(50, 50, 100, 80, kNoInnerFrame, kNoSaveBackground, "Kept");
    window.DrawWindow();
  }
  // The window is already destroyed here, and its panel must remain over the pattern.
  EXPECT_TRUE(EdgesAre(50, 50, 150, 130, WHITE, DARKGRAY));
  EXPECT_TRUE(RectIs(52, 52, 148, 69, LIGHTGRAY));
}

TEST_F(WindowTest, NeverDrawnWindowTouchesNothing) {
  testing_support::PaintPattern();
  const Frame before = Snapshot();
  // Painting the pattern marked the screen as changed; taking that mark first leaves only what the
  // window does.
  platform::screen().TakeChanged();
  { toolkit::CapTWindw window("Note", "Hello", ""); }
  EXPECT_FALSE(platform::screen().TakeChanged());
  EXPECT_TRUE(RectMatches(0, 0, 639, 479, before));
}

// Tried once with the pointer shown and once with it hidden. Each half looks after the drawing and
// again after the destruction, since putting the background back also draws.
TEST_F(WindowTest, DrawingLeavesThePointerAsItFoundIt) {
  input::mouse.ShowMouse();
  {
    toolkit::CapTWindw window("Note", "Hello", "World");
    window.DrawWindow();
    EXPECT_TRUE(platform::mouse_driver().PointerVisible());
  }
  EXPECT_TRUE(platform::mouse_driver().PointerVisible());
  input::mouse.HideMouse();
  {
    toolkit::CapTWindw window("Note", "Hello", "World");
    window.DrawWindow();
    EXPECT_FALSE(platform::mouse_driver().PointerVisible());
  }
  EXPECT_FALSE(platform::mouse_driver().PointerVisible());
}

// Two keys are queued and one must remain: unlike the message boxes, this RunWindow returns after
// its first event, whatever that is.
TEST_F(WindowTest, RunWindowOfTheBaseTakesOneEvent) {
  script().Text("a").Text("b");
  toolkit::CapWindw window(10, 10, 300, 100, kNoInnerFrame, kNoSaveBackground, "One event");
  window.DrawWindow();
  window.RunWindow();
  EXPECT_EQ(script().Pending(), 1u);
}

}  // namespace
