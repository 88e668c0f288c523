// Text: the 8x8 font placed exactly at and around the point, scaled and clipped (its glyphs
// are code_page_test.cpp's); the stroked fonts parsed from their data and the title lines
// whole and centred.
#include <gtest/gtest.h>

#include <string>

#include "platform/bitmap_font.h"
#include "platform/graphics.h"
#include "platform/stroke_font.h"
#include "support/case_name.h"
#include "support/colour_checks.h"
#include "support/scripted_test.h"
#include "support/text_check.h"

using namespace platform;

namespace {

using testing_support::Box;
using testing_support::BoxOf;
using testing_support::CentredLeft;
using testing_support::CountOf;

// Draws text with outtextxy and checks the screen it leaves. For the 8x8 font, ShowsBitmapText
// works out from the font's own bits what colour each pixel should have, so a test hands it the
// same place, text and scale it drew with. Stroked text has no such grid of cells: its parser is
// fed short pieces of font data, and its drawn lines are judged by the box their ink takes against
// textwidth and textheight. The checks look at the whole screen, so a test that draws twice clears
// it in between.
class TextTest : public ScriptedTest {};

// Whether the screen shows exactly `text` in `colour` from (left, top) at `scale` over a
// black background: every glyph bit is a scale x scale block and nothing else is lit.
::testing::AssertionResult ShowsBitmapText(int left, int top, const std::string& text, int scale,
                                           int colour) {
  // Walks the whole screen rather than the text's box, so stray ink anywhere fails. Parts of the
  // text beyond the edges are not visited, which lets the same check serve clipped text.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int cell_x = x - left;
      const int cell_y = y - top;
      bool ink = false;
      // Left of the text the index must be forced to -1: division truncates towards zero, so a
      // cell_x of -4 would give 0 and count as the first letter. At scale 3, a cell_x of 50 gives
      // 50 / 24 = 2, the third letter.
      const int index = cell_x >= 0 ? cell_x / (8 * scale) : -1;
      if (index >= 0 && index < static_cast<int>(text.size()) && cell_y >= 0 &&
          cell_y < 8 * scale) {
        // At scale 3, a cell_x of 50 lies 50 % 24 = 2 pixels into its cell, which is still font
        // column 2 / 3 = 0.
        const int column = (cell_x % (8 * scale)) / scale;
        const int row = cell_y / scale;
        // The cast keeps codes above 127 from turning negative where char is signed.
        ink = IsInk(GlyphFor(static_cast<unsigned char>(text[static_cast<std::size_t>(index)])),
                    row, column);
      }
      if (screen().Get(x, y) != (ink ? colour : BLACK)) {
        return ::testing::AssertionFailure() << "\"" << text << "\" at (" << left << ", " << top
                                             << ") differs at (" << x << ", " << y << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(TextTest, BitmapTextCovers8nBy8PixelsFromThePoint) {
  for (const std::string text : {"W", "OK", "Cancel", "Do you wish to", "g|_"}) {
    cleardevice();
    outtextxy(100, 50, text.c_str());
    EXPECT_TRUE(ShowsBitmapText(100, 50, text, 1, WHITE));
    EXPECT_EQ(textwidth(text.c_str()), 8 * static_cast<int>(text.size()));
    EXPECT_EQ(textheight(text.c_str()), 8);
  }
  // "_" fills the bottom row of its cell from edge to edge.
  cleardevice();
  // Two cells of 8 pixels cover columns 100 to 115 with no gap, on row 50 + 7 = 57. The count of
  // 16 shows that nothing else is lit.
  outtextxy(100, 50, "__");
  EXPECT_TRUE(RectIs(100, 57, 115, 57, WHITE));
  EXPECT_EQ(CountOf(WHITE), 16);
}

TEST_F(TextTest, CentredTextStartsHalfItsWidthLeftAndFourPixelsUp) {
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  for (const std::string text : {"A", "OK", "Yes", "Not enough memory."}) {
    cleardevice();
    outtextxy(320, 100, text.c_str());
    // "OK" is 16 pixels wide, so it starts at 320 - 8 = 312, and its 8 rows start at 100 - 4 = 96.
    EXPECT_TRUE(ShowsBitmapText(CentredLeft(text), 96, text, 1, WHITE));
  }
}

TEST_F(TextTest, RightAndBottomJustificationEndTheTextAtThePoint) {
  settextjustify(RIGHT_TEXT, BOTTOM_TEXT);
  outtextxy(320, 100, "abc");
  // Three letters take columns 296 to 319 and rows 92 to 99, so the point itself lies just outside
  // the text.
  EXPECT_TRUE(ShowsBitmapText(320 - 24, 100 - 8, "abc", 1, WHITE));
}

TEST_F(TextTest, SizeScalesTheCell) {
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
  outtextxy(10, 20, "Hi!");
  EXPECT_TRUE(ShowsBitmapText(10, 20, "Hi!", 3, WHITE));
  EXPECT_EQ(textwidth("Hi!"), 72);
  EXPECT_EQ(textheight("Hi!"), 24);
}

TEST_F(TextTest, TextLeavesTheBackgroundBetweenStrokes) {
  setfillstyle(SOLID_FILL, BLUE);
  bar(0, 0, 639, 479);
  setcolor(YELLOW);
  outtextxy(10, 10, "O");
  EXPECT_EQ(Pixel(10 + 3, 10 + 3), BLUE) << "the hole of the O";
  // Only two colours may remain: a cell painted with its own background would add a third and
  // lower the sum.
  EXPECT_EQ(CountOf(YELLOW) + CountOf(BLUE), 640 * 480);
}

TEST_F(TextTest, TextIsClippedAtTheEdgeWithoutWrapping) {
  // Only columns 636 to 639 of the first "M" fit, and its 8 rows just reach row 479. The second
  // "M" lies wholly off the screen and would show at the left edge if text wrapped.
  outtextxy(636, 472, "MM");
  EXPECT_TRUE(ShowsBitmapText(636, 472, "MM", 1, WHITE));
  cleardevice();
  outtextxy(-4, -4, "MM");
  EXPECT_TRUE(ShowsBitmapText(-4, -4, "MM", 1, WHITE));
}

TEST_F(TextTest, UnknownFontFallsBackToTheBitmapFont) {
  settextstyle(7, HORIZ_DIR, 1);
  outtextxy(30, 30, "Zz");
  EXPECT_TRUE(ShowsBitmapText(30, 30, "Zz", 1, WHITE));
}

// The stroked fonts.

TEST(HersheyParseTest, ReadsBearingsStrokesAndWrappedEntries) {
  // A space, then "!" as two strokes split by a pen-up, with its entry wrapped over a line.
  const StrokeFont font = ParseHersheyFont(
      "12345  1JZ\n"
      "12345  6MWRFRT\n"
      " RRYQZ\n");
  // The data writes each number as a letter counted from 'R', so 'J' is -8 and 'Z' is 8, an
  // advance of 16.
  EXPECT_EQ(font.Glyph(' ').left, 'J' - 'R');
  EXPECT_EQ(font.Glyph(' ').right, 'Z' - 'R');
  EXPECT_TRUE(font.Glyph(' ').strokes.empty());
  const StrokeGlyph& bang = font.Glyph('!');
  EXPECT_EQ(bang.Advance(), 'W' - 'M');
  // The count of 6 includes the bearings "MW". The pair " R" lifts the pen, leaving "RF" to "RT"
  // and "RY" to "QZ" as the two strokes.
  ASSERT_EQ(bang.strokes.size(), 2u);
  ASSERT_EQ(bang.strokes[0].size(), 2u);
  EXPECT_EQ(bang.strokes[0][0].x, 0);
  EXPECT_EQ(bang.strokes[0][0].y, 'F' - 'R');
  EXPECT_EQ(bang.strokes[0][1].y, 'T' - 'R');
  ASSERT_EQ(bang.strokes[1].size(), 2u);
  EXPECT_EQ(bang.strokes[1][1].x, 'Q' - 'R');
  EXPECT_TRUE(font.Glyph('"').strokes.empty()) << "codes past the data stay empty";
}

TEST(HersheyParseTest, DamagedEntryEndsTheFontWithoutReadingPastIt) {
  const StrokeFont font = ParseHersheyFont(
      "12345  1JZ\n"
      "12345  9MWRF");  // promises nine pairs, holds two
  // The whole entry before the damaged one keeps its width; the damaged one is left as if it had
  // never been given.
  EXPECT_EQ(font.Glyph(' ').Advance(), 16);
  EXPECT_TRUE(font.Glyph('!').strokes.empty());
  EXPECT_EQ(font.Glyph('!').Advance(), 0);
}

TEST(HersheyParseTest, EmbeddedFontsHoldAllTheirGlyphs) {
  for (const StrokeFont* font : {&SansSerifFont(), &GothicFont()}) {
    // Codes 33 to 126 are the printable ASCII characters without the space, which has no strokes.
    for (int code = 33; code <= 126; ++code) {
      EXPECT_FALSE(font->Glyph(static_cast<unsigned char>(code)).strokes.empty()) << code;
      EXPECT_GT(font->Glyph(static_cast<unsigned char>(code)).Advance(), 0) << code;
    }
    // Heights grow downwards from the zero line, so a font reaching both sides of it has a
    // negative top and a positive bottom.
    EXPECT_LT(font->top, 0);
    EXPECT_GT(font->bottom, 0);
  }
}

// One stroked line to draw and the width it must reach; `name` labels the case and its saved
// picture.
struct TitleLine {
  const char* name;
  int font;
  int size;
  const char* text;
  int y;
  int colour;
  int min_width;  // "large": the smallest width the line may take
};

void PrintTo(const TitleLine& line, std::ostream* os) {
  *os << line.name;
}

class TitleLineTest : public TextTest, public ::testing::WithParamInterface<TitleLine> {};

INSTANTIATE_TEST_SUITE_P(TitleScreen, TitleLineTest,
                         ::testing::Values(TitleLine{"maker", GOTHIC_FONT, 6,
                                                     "Tarvik Systems, Ind.", 50, LIGHTGREEN, 480},
                                           TitleLine{"product", SANS_SERIF_FONT, 4, "Zandrel v3.0",
                                                     339, WHITE, 200}),
                         testing_support::CaseName{});

TEST_P(TitleLineTest, StrokedTitleLineIsWholeCentredAndLarge) {
  const TitleLine line = GetParam();
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  settextstyle(line.font, HORIZ_DIR, line.size);
  setcolor(line.colour);
  outtextxy(319, line.y, line.text);
  const Box ink = BoxOf(line.colour);
  // Must stop the test here, as the measurements below mean nothing without ink.
  ASSERT_FALSE(ink.Empty());
  // Ink on the outermost row or column could be the remains of a clipped line, so it has to stay
  // strictly inside.
  EXPECT_GT(ink.left, 0);
  EXPECT_LT(ink.right, 639);
  EXPECT_GT(ink.top, 0);
  EXPECT_LT(ink.bottom, 479);
  // Bearings count towards the width but carry no ink, so the ink may sit a few pixels off the
  // centre.
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 319, 4) << "centred across";
  EXPECT_GE(ink.right - ink.left, line.min_width);
  // Within the line's box centred on the point, and filling most of its height.
  const int width = textwidth(line.text);
  const int height = textheight(line.text);
  // The box runs from 319 - width / 2, with one pixel of leeway on each side: a width of 201
  // allows ink from 218 to 421.
  EXPECT_GE(ink.left, 319 - width / 2 - 1);
  EXPECT_LE(ink.right, 319 - width / 2 + width + 1);
  EXPECT_GE(ink.top, line.y - height / 2 - 1);
  EXPECT_LE(ink.bottom, line.y - height / 2 + height + 1);
  EXPECT_GE(ink.bottom - ink.top, height * 2 / 3);
  EXPECT_EQ(CountOf(line.colour) + CountOf(BLACK), 640 * 480)
      << "strokes in the current colour only";
  SavePng(std::string("title_line_") + line.name);
}

TEST_F(TextTest, StrokedTextGrowsWithItsSize) {
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 4);
  const int normal_width = textwidth("Zandrel");
  const int normal_height = textheight("Zandrel");
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 8);
  // Scaled sizes are rounded to whole pixels, hence the leeway of one.
  EXPECT_NEAR(textwidth("Zandrel"), 2 * normal_width, 1);
  EXPECT_NEAR(textheight("Zandrel"), 2 * normal_height, 1);
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
  EXPECT_NEAR(textwidth("Zandrel"), normal_width / 2, 1);
}

TEST_F(TextTest, StrokedTextStartsAtThePointWhenLeftAndTopJustified) {
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 4);
  outtextxy(100, 200, "H");
  const Box ink = BoxOf(WHITE);
  // "H" has no descender: its ink is below the top of the box and within its advance.
  EXPECT_GE(ink.left, 100);
  EXPECT_LE(ink.right, 100 + textwidth("H"));
  EXPECT_GE(ink.top, 200);
  EXPECT_LT(ink.bottom, 200 + textheight("H"));
}

}  // namespace
