// The 8x8 text check against the font's own glyphs.
#include "support/text_check.h"

#include <cstddef>
#include <optional>

#include "platform/bitmap_font.h"
#include "platform/framebuffer.h"

namespace testing_support {

namespace {

// Compares text on the screen with the font's glyphs, pixel by pixel. FirstWrongPixel walks the
// characters in order, asks Right about each pixel and stops at the first mismatch, kept in this
// struct. TextIs makes a test message of it and ShowsText a plain bool, so the two cannot
// disagree.
struct WrongPixel {
  int x;
  int y;
  std::size_t index;  // of the character whose box holds it
  bool ink;           // whether its glyph sets it
  int actual;
};

// Ink is decided first, so the two paper markers relax only the pixels around a glyph.
bool Right(bool ink_pixel, int actual, int ink, int paper) {
  if (ink_pixel) {
    return actual == ink;
  }
  if (paper == kAnyPaper) {
    return true;
  }
  if (paper == kAnyPaperButInk) {
    return actual != ink;
  }
  return actual == paper;
}

std::optional<WrongPixel> FirstWrongPixel(int x, int y, std::string_view text, int ink, int paper) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const platform::BitmapGlyph& glyph = platform::GlyphFor(static_cast<unsigned char>(text[i]));
    for (int row = 0; row < platform::kGlyphSize; ++row) {
      for (int column = 0; column < platform::kGlyphSize; ++column) {
        const bool set = platform::IsInk(glyph, row, column);
        // With x = 100, column 3 of character 2 is at 100 + 16 + 3 = 119.
        const int px = x + 8 * static_cast<int>(i) + column;
        const int actual = platform::screen().Get(px, y + row);
        if (!Right(set, actual, ink, paper)) {
          return WrongPixel{px, y + row, i, set, actual};
        }
      }
    }
  }
  // Empty text has no pixels to compare and counts as a match.
  return std::nullopt;
}

}  // namespace

::testing::AssertionResult TextIs(int x, int y, std::string_view text, int ink, int paper) {
  const std::optional<WrongPixel> wrong = FirstWrongPixel(x, y, text, ink, paper);
  if (!wrong) {
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << wrong->x << ", "
          << wrong->y << ") of '" << text[wrong->index] << "' is " << wrong->actual;
  if (wrong->ink) {
    failure << ", expected " << ink;
  } else if (paper == kAnyPaperButInk) {
    // Here `paper` is a marker, not a colour, so printing its number would mislead.
    failure << ", the ink, outside the glyph";
  } else {
    failure << ", expected " << paper;
  }
  return failure;
}

bool ShowsText(int x, int y, std::string_view text, int ink, int paper) {
  return !FirstWrongPixel(x, y, text, ink, paper).has_value();
}

}  // namespace testing_support
