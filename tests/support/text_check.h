// TextIs: whether a line of the 8x8 font stands at exact pixels of the screen, each pixel of
// its 8n x 8 box compared with its glyph.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/graphics.h"

namespace testing_support {

// As `paper`: leaves the pixels around the glyphs unchecked, for text drawn over lines or
// a pattern.
inline constexpr int kAnyPaper = -1;

// Whether `text` stands with its top left corner at (x, y): every pixel of its glyphs in
// `ink`, every other pixel of its box in `paper`.
::testing::AssertionResult TextIs(int x, int y, std::string_view text, int ink,
                                  int paper = platform::LIGHTGRAY);

}  // namespace testing_support
