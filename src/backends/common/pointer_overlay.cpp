// The arrow over the picture, row by row.
#include "backends/common/pointer_overlay.h"

#include <cstddef>
#include <cstring>

#include "platform/pointer_image.h"

namespace backends {

// Lays the arrow over rows of colour numbers, copying only a row the arrow may cross. ShownFrame
// asks ShownRow for every row in turn, so both give the same picture.
const std::uint8_t* ShownRow(const platform::Framebuffer::Pixels& pixels,
                             const PointerState& pointer, int y, ScreenRow& scratch) {
  const std::uint8_t* row = pixels.data() + static_cast<std::ptrdiff_t>(y) * platform::kScreenWidth;
  const int arrow_row = y - pointer.y;
  // Counts from the arrow's top: pointer.y 100 and y 103 give 3.
  if (!pointer.visible || arrow_row < 0 ||
      arrow_row >= static_cast<int>(platform::kPointerArrow.size())) {
    return row;
  }
  std::memcpy(scratch.data(), row, platform::kScreenWidth);
  // The walk covers the whole arrow, so pixels of other rows are skipped.
  platform::ForEachPointerPixel(pointer.x, pointer.y, [&](int x, int pixel_y, int colour) {
    if (pixel_y == y) {
      scratch[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(colour);
    }
  });
  return scratch.data();
}

platform::Framebuffer::Pixels ShownFrame(const platform::Framebuffer::Pixels& pixels,
                                         const PointerState& pointer) {
  platform::Framebuffer::Pixels shown;
  ScreenRow scratch;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    // Copied out at once, because the next pass may overwrite `scratch`.
    std::memcpy(shown.data() + static_cast<std::ptrdiff_t>(y) * platform::kScreenWidth,
                ShownRow(pixels, pointer, y, scratch), platform::kScreenWidth);
  }
  return shown;
}

}  // namespace backends
