// The palette in each pixel format, made once.
#include "backends/common/pixel_format.h"

#include <cstddef>

#include "platform/framebuffer.h"

namespace backends {

namespace {

// Fills one table per pixel format on the first request and hands out references to them, so later
// calls only choose between two finished tables. The formats differ in where red and blue go: r
// 0x12, g 0x34, b 0x56 gives 0xFF123456 as kArgb and 0xFF563412 as kRgba.
std::uint32_t PixelOf(const platform::Rgb& rgb, PixelFormat format) {
  switch (format) {
    case PixelFormat::kArgb:
      return 0xFF000000u | std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | rgb.b;
    case PixelFormat::kRgba:
      return 0xFF000000u | std::uint32_t{rgb.b} << 16 | std::uint32_t{rgb.g} << 8 | rgb.r;
  }
  return kBarColour;
}

PixelTable MakeTable(PixelFormat format) {
  PixelTable table;
  // Filled before the palette is copied in, so every possible byte has an opaque entry.
  table.fill(kBarColour);
  for (std::size_t i = 0; i < platform::kPalette.size(); ++i) {
    table[i] = PixelOf(platform::kPalette[i], format);
  }
  return table;
}

}  // namespace

const PixelTable& PixelsOf(PixelFormat format) {
  static const PixelTable argb = MakeTable(PixelFormat::kArgb);
  static const PixelTable rgba = MakeTable(PixelFormat::kRgba);
  return format == PixelFormat::kRgba ? rgba : argb;
}

}  // namespace backends
