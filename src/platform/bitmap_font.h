// The 8x8 bitmap font (font 0) that all window text uses: a glyph for every character code.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int kGlyphSize = 8;

// Eight rows from the top; in each row the most significant bit is the leftmost pixel.
using BitmapGlyph = std::array<std::uint8_t, kGlyphSize>;

// Codes 32..126 are the usual characters; every other code shows one hollow-box glyph.
const BitmapGlyph& GlyphFor(unsigned char code);

}  // namespace platform
