// The 8x8 text check against the font's own glyphs.
#include "support/text_check.h"

#include <cstddef>

#include "platform/bitmap_font.h"
#include "platform/framebuffer.h"

namespace testing_support {

::testing::AssertionResult TextIs(int x, int y, std::string_view text, int ink, int paper) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const platform::BitmapGlyph& glyph = platform::GlyphFor(static_cast<unsigned char>(text[i]));
    for (int row = 0; row < platform::kGlyphSize; ++row) {
      for (int column = 0; column < platform::kGlyphSize; ++column) {
        const bool set = platform::IsInk(glyph, row, column);
        const int px = x + 8 * static_cast<int>(i) + column;
        const int actual = platform::screen().Get(px, y + row);
        const bool right = set ? actual == ink : (paper == kAnyPaper || actual == paper);
        if (!right) {
          return ::testing::AssertionFailure()
                 << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << px << ", "
                 << y + row << ") of '" << text[i] << "' is " << actual << ", expected "
                 << (set ? ink : paper);
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
