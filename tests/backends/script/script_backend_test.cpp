// The script backend itself: the PNG it writes is a valid file that decodes to the screen
// (with the pointer when it is shown), and a backend told to fail makes graphics fail.
#include "backends/script/script_backend.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "input/mouse.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/input_queue.h"
#include "platform/mouse_driver.h"
#include "support/png_reader.h"
#include "support/scripted_test.h"

namespace {

using testing_support::DecodedPng;
using testing_support::DecodePng;

class ScriptBackendTest : public ScriptedTest {
 protected:
  // The indices lie row after row, one colour number per pixel. A position past the end of the
  // image throws, but an x beyond the width would quietly read from the next row.
  static int At(const DecodedPng& png, int x, int y) {
    return png.indices.at(static_cast<std::size_t>(y) * png.width + static_cast<std::size_t>(x));
  }
};

TEST_F(ScriptBackendTest, PngIsAValidIndexedImageOfTheScreenThroughThePalette) {
  platform::screen().Fill(platform::BLUE);
  // Different colours in the first and last pixel show up a flipped, shifted or cut image, which a
  // plain fill would hide.
  platform::screen().Set(0, 0, platform::YELLOW);
  platform::screen().Set(639, 479, platform::LIGHTRED);
  DecodedPng png;
  ASSERT_TRUE(DecodePng(SavePng("script_backend_plain"), png));

  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 480u);
  EXPECT_EQ(png.depth, 8);
  EXPECT_EQ(png.colour_type, 3);
  // Sixteen colours of three bytes each; the loop below reads up to index 47, so a shorter palette
  // has to end the test here.
  ASSERT_EQ(png.palette.size(), 48u);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(png.palette[i * 3], platform::kPalette[i].r) << "colour " << i;
    EXPECT_EQ(png.palette[i * 3 + 1], platform::kPalette[i].g) << "colour " << i;
    EXPECT_EQ(png.palette[i * 3 + 2], platform::kPalette[i].b) << "colour " << i;
  }
  // Written out as numbers because the loop compares with kPalette itself and would pass even if
  // that table held a wrong colour.
  EXPECT_EQ(png.palette[12 * 3], 0xFF);  // LIGHTRED is FF5555
  EXPECT_EQ(png.palette[12 * 3 + 1], 0x55);
  EXPECT_EQ(At(png, 0, 0), platform::YELLOW);
  EXPECT_EQ(At(png, 639, 479), platform::LIGHTRED);
  EXPECT_EQ(At(png, 320, 240), platform::BLUE);  // the hidden pointer is not drawn
}

TEST_F(ScriptBackendTest, PngShowsThePointerOnlyWhileItIsVisibleAndAskedFor) {
  platform::screen().Fill(platform::GREEN);
  input::mouse.ShowMouse();
  platform::PushPointerMove(100, 200);
  // Handles the queued move. The pixel checks below rely on the pointer standing at (100, 200), so
  // the test ends if it has not arrived.
  input::mouse.Event();
  ASSERT_EQ(platform::mouse_driver().x(), 100);

  DecodedPng with;
  ASSERT_TRUE(DecodePng(SavePng("script_backend_pointer"), with));
  EXPECT_EQ(At(with, 100, 200), platform::BLACK);  // the tip is outline
  EXPECT_EQ(At(with, 101, 202), platform::WHITE);  // the body is white
  EXPECT_EQ(At(with, 99, 200), platform::GREEN);   // nothing left of the tip
  EXPECT_EQ(Pixel(100, 200), platform::GREEN);     // never in the framebuffer

  DecodedPng without;
  // The pointer is still shown here; the false argument alone keeps it out of the picture.
  ASSERT_TRUE(DecodePng(SavePng("script_backend_no_pointer", false), without));
  EXPECT_EQ(At(without, 100, 200), platform::GREEN);

  input::mouse.HideMouse();
  DecodedPng hidden;
  ASSERT_TRUE(DecodePng(SavePng("script_backend_hidden_pointer"), hidden));
  // This pixel was the arrow's white body in the first picture, so green proves that hiding works
  // even when the pointer is asked for.
  EXPECT_EQ(At(hidden, 101, 202), platform::GREEN);
}

// With the tip in the last column and row, the rest of the arrow falls outside the image. The
// picture must still be written and decode, with the tip's outline in the corner.
TEST_F(ScriptBackendTest, PointerNearTheEdgeIsClippedToTheScreen) {
  platform::screen().Fill(platform::GREEN);
  input::mouse.ShowMouse();
  platform::PushPointerMove(639, 479);
  input::mouse.Event();
  DecodedPng png;
  ASSERT_TRUE(DecodePng(SavePng("script_backend_corner_pointer"), png));
  EXPECT_EQ(At(png, 639, 479), platform::BLACK);
}

TEST_F(ScriptBackendTest, BackendToldToFailMakesGraphicsFailWithItsReason) {
  // Graphics are closed first so that initgraph has to open the backend again, and the failure is
  // set up before that call because the opening happens inside it.
  platform::closegraph();
  script().FailOpen("No available video device");
  int driver = platform::DETECT, mode = 0;
  platform::initgraph(&driver, &mode, "");
  // Kept in a variable so that both checks see the same code; in the Borland interface, reading
  // the result also resets it.
  const int result = platform::graphresult();
  EXPECT_NE(result, platform::grOk);
  EXPECT_STREQ(platform::grapherrormsg(result), "No available video device");
  EXPECT_FALSE(script().IsOpen());
}

TEST_F(ScriptBackendTest, ScriptCharactersOutsidePrintableAsciiAreRefused) {
  // Refusal is by exception, so a mistake in a test's script stops it rather than sending some
  // other key. Ctrl takes no digit, just as Text takes no tab.
  EXPECT_THROW(script().Text("tab\there"), std::invalid_argument);
  EXPECT_THROW(script().Ctrl('1'), std::invalid_argument);
}

}  // namespace

// A test pattern drawn with the graphics layer: every colour as a bar, lines, a circle, 8x8
// and stroked text. The PNG holds each colour where it was drawn, for a person to look at.
TEST_F(ScriptBackendTest, PngOfATestPatternHoldsEveryColourWhereItWasDrawn) {
  for (int colour = 0; colour < 16; ++colour) {
    platform::setfillstyle(platform::SOLID_FILL, colour);
    // Both corners are part of the bar, hence 39 and 59: each is 40 pixels wide, and the sixteen
    // fill the 640 columns exactly, the last covering 600 to 639.
    platform::bar(colour * 40, 0, colour * 40 + 39, 59);
  }
  platform::setcolor(platform::WHITE);
  platform::line(0, 70, 639, 470);
  platform::line(639, 70, 0, 470);
  platform::setcolor(platform::YELLOW);
  platform::circle(319, 270, 150);
  platform::setcolor(platform::LIGHTCYAN);
  platform::outtextxy(8, 80, "The quick brown fox jumps over the lazy dog 0123456789");
  // From here the coordinates passed to outtextxy are the middle of the text, so 319 centres both
  // words on the screen.
  platform::settextjustify(platform::CENTER_TEXT, platform::CENTER_TEXT);
  platform::settextstyle(platform::GOTHIC_FONT, platform::HORIZ_DIR, 4);
  platform::setcolor(platform::LIGHTGREEN);
  platform::outtextxy(319, 200, "Zandrel");
  platform::settextstyle(platform::SANS_SERIF_FONT, platform::HORIZ_DIR, 4);
  platform::setcolor(platform::LIGHTMAGENTA);
  platform::outtextxy(319, 340, "Test pattern");
  // Font and justification are drawing state that outlasts each call, so both are put back after
  // the stroked text.
  platform::settextstyle(platform::DEFAULT_FONT, platform::HORIZ_DIR, 1);
  platform::settextjustify(platform::LEFT_TEXT, platform::TOP_TEXT);

  DecodedPng png;
  ASSERT_TRUE(DecodePng(SavePng("script_backend_test_pattern", false), png));
  for (int colour = 0; colour < 16; ++colour) {
    // Samples each bar at its middle, away from its neighbours: colour 3 covers columns 120 to 159
    // and is read at 140.
    EXPECT_EQ(At(png, colour * 40 + 20, 30), colour) << "bar " << colour;
  }
  // A line includes both its end points. The circle's points below follow from centre (319, 270)
  // and radius 150: 270 - 150 is row 120 and 319 + 150 is column 469, the radius counting as many
  // pixels down as across.
  EXPECT_EQ(At(png, 0, 70), platform::WHITE);
  EXPECT_EQ(At(png, 639, 470), platform::WHITE);
  EXPECT_EQ(At(png, 319, 120), platform::YELLOW);  // the circle's top
  EXPECT_EQ(At(png, 469, 270), platform::YELLOW);  // and its right
  const auto count = [&](int colour) {
    return std::count(png.indices.begin(), png.indices.end(), colour);
  };
  EXPECT_GT(count(platform::LIGHTCYAN), 100);
  EXPECT_GT(count(platform::LIGHTGREEN), 100);
  EXPECT_GT(count(platform::LIGHTMAGENTA), 100);
}
