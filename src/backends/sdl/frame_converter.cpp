// Palette lookup a pixel at a time, then the pointer's few pixels over it.
#include "backends/sdl/frame_converter.h"

#include <array>

#include "platform/pointer_image.h"

namespace sdl {

namespace {

std::array<std::uint32_t, 256> MakeArgbTable() {
  // Colour numbers above 15 never occur; they show as black rather than reading past.
  std::array<std::uint32_t, 256> table{};
  for (std::size_t i = 0; i < platform::kPalette.size(); ++i) {
    const platform::Rgb& rgb = platform::kPalette[i];
    table[i] = 0xFF000000u | std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | rgb.b;
  }
  return table;
}

}  // namespace

void ConvertFrame(const platform::Framebuffer::Pixels& pixels, const PointerState& pointer,
                  std::uint32_t* out, int pitch_bytes) {
  static const std::array<std::uint32_t, 256> argb = MakeArgbTable();
  auto row_of = [out, pitch_bytes](int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) +
                                            static_cast<std::ptrdiff_t>(y) * pitch_bytes);
  };
  const std::uint8_t* source = pixels.data();
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    std::uint32_t* row = row_of(y);
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      row[x] = argb[*source++];
    }
  }
  if (pointer.visible) {
    platform::ForEachPointerPixel(pointer.x, pointer.y, [&](int x, int y, int colour) {
      row_of(y)[x] = argb[static_cast<std::size_t>(colour)];
    });
  }
}

}  // namespace sdl
