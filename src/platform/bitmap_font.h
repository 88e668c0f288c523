// The 8x8 bitmap font (font 0) that all window text uses: a glyph for every character code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr int kGlyphSize = 8;

// Eight rows from the top; in each row the most significant bit is the leftmost pixel.
using BitmapGlyph = std::array<std::uint8_t, kGlyphSize>;

// The character of `code` in the PC's code page 437, the encoding of the catalogue's text:
// 32..126 as usual, 1..31 and 127 its pictures, 128..255 its letters and graphics.
const BitmapGlyph& GlyphFor(unsigned char code);

// Whether the pixel in `row` and `column` (each 0..7, from the top left) of a glyph is drawn.
inline bool IsInk(const BitmapGlyph& glyph, int row, int column) {
  return (glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) != 0;
}

}  // namespace platform
