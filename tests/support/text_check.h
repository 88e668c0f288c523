// TextIs: whether a line of the 8x8 font stands at exact pixels of the screen, each pixel of
// its 8n x 8 box compared with its glyph; and where a line centred on a column starts.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/graphics.h"

namespace testing_support {

// As `paper`: leaves the pixels around the glyphs unchecked, for text drawn over lines or
// a pattern.
inline constexpr int kAnyPaper = -1;
// As `paper`: any colour but the ink, so the text is whole and no more of the ink runs
// into its box, whatever it was drawn over.
inline constexpr int kAnyPaperButInk = -2;

// Whether `text` stands with its top left corner at (x, y): every pixel of its glyphs in
// `ink`, every other pixel of its box in `paper`.
::testing::AssertionResult TextIs(int x, int y, std::string_view text, int ink,
                                  int paper = platform::LIGHTGRAY);

// The same comparison as a plain answer, for looking among many places (which caption a
// screen shows, where on it a line stands) rather than asserting one.
bool ShowsText(int x, int y, std::string_view text, int ink, int paper);

// Where a line of the 8x8 font centred on the column `centre` starts: every character is 8
// pixels wide, so the line begins 4 pixels to the left of the centre for each of them.
constexpr int CentredLeft(std::string_view text, int centre = 320) {
  return centre - 4 * static_cast<int>(text.size());
}

}  // namespace testing_support
