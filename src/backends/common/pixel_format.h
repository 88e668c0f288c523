// The colour numbers as the 32-bit pixels of an output: one table a pixel format, made from
// the 16-colour palette, so the palette is turned into pixels in one place.
#pragma once

#include <array>
#include <cstdint>

namespace backends {

enum class PixelFormat {
  // 0xAARRGGBB in a native word: SDL's ARGB8888 and RGB888 window surfaces.
  kArgb,
  // Red, green, blue, alpha in memory order, as a canvas's ImageData holds them (the word
  // 0xAABBGGRR on the little-endian machines that run browsers).
  kRgba,
};

using PixelTable = std::array<std::uint32_t, 256>;

// Each colour number's pixel, opaque. Numbers above 15 never occur; they show as black
// rather than reading past the palette.
const PixelTable& PixelsOf(PixelFormat format);

// The bars around a letterboxed picture: opaque black, the same word in both formats.
inline constexpr std::uint32_t kBarColour = 0xFF000000u;

}  // namespace backends
