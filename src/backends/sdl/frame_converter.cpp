// A row at a time: the screen row (with the pointer's pixels over it where it crosses the
// row) goes through the palette straight into the output row, widened by the scale; the
// output rows that show the same screen row are copies of the first. Scales 1 and 2, the
// window's usual ones, have loops of their own; other scales look each output column up
// in a map made once per frame.
#include "backends/sdl/frame_converter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/pointer_image.h"

namespace sdl {

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

struct Palettes {
  std::array<std::uint32_t, 256> pixel{};
  // Each colour twice, for writing two output pixels at once at scale 2.
  std::array<std::uint64_t, 256> pair{};
};

Palettes MakePalettes() {
  // Colour numbers above 15 never occur; they show as black rather than reading past.
  Palettes palettes;
  palettes.pixel.fill(kBarColour);
  for (std::size_t i = 0; i < palettes.pixel.size(); ++i) {
    if (i < platform::kPalette.size()) {
      const platform::Rgb& rgb = platform::kPalette[i];
      palettes.pixel[i] =
          0xFF000000u | std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | rgb.b;
    }
    palettes.pair[i] = std::uint64_t{palettes.pixel[i]} << 32 | palettes.pixel[i];
  }
  return palettes;
}

const Palettes& palettes() {
  static const Palettes made = MakePalettes();
  return made;
}

std::uint32_t* RowOf(std::uint32_t* out, int pitch_bytes, int y) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) +
                                          static_cast<std::ptrdiff_t>(y) * pitch_bytes);
}

// The colour numbers of screen row `y` as the window shows it: the framebuffer's, or a copy
// in `scratch` with the pointer drawn over it.
const std::uint8_t* ShownRow(const platform::Framebuffer::Pixels& pixels,
                             const PointerState& pointer, int y,
                             std::array<std::uint8_t, kScreenWidth>& scratch) {
  const std::uint8_t* row = pixels.data() + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
  const int arrow_row = y - pointer.y;
  if (!pointer.visible || arrow_row < 0 ||
      arrow_row >= static_cast<int>(platform::kPointerArrow.size())) {
    return row;
  }
  std::memcpy(scratch.data(), row, kScreenWidth);
  platform::ForEachPointerPixel(pointer.x, pointer.y, [&](int x, int pixel_y, int colour) {
    if (pixel_y == y) {
      scratch[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(colour);
    }
  });
  return scratch.data();
}

// How one screen row becomes `width` output pixels.
class RowWidener {
 public:
  explicit RowWidener(int width) : width_(width) {
    if (width % kScreenWidth != 0) {
      // The same floor division as ToScreen.
      source_x_.resize(static_cast<std::size_t>(width));
      for (int x = 0; x < width; ++x) {
        source_x_[static_cast<std::size_t>(x)] = x * kScreenWidth / width;
      }
    }
  }

  void Widen(const std::uint8_t* source, std::uint32_t* out) const {
    const Palettes& colours = palettes();
    if (!source_x_.empty()) {
      for (const int x : source_x_) {
        *out++ = colours.pixel[source[x]];
      }
    } else if (width_ == kScreenWidth) {
      for (int x = 0; x < kScreenWidth; ++x) {
        out[x] = colours.pixel[source[x]];
      }
    } else if (width_ == 2 * kScreenWidth) {
      for (int x = 0; x < kScreenWidth; ++x) {
        std::memcpy(out + 2 * x, &colours.pair[source[x]], sizeof(std::uint64_t));
      }
    } else {
      const int scale = width_ / kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) {
        std::fill_n(out + x * scale, scale, colours.pixel[source[x]]);
      }
    }
  }

 private:
  int width_;
  std::vector<int> source_x_;
};

}  // namespace

void ConvertFrame(const platform::Framebuffer::Pixels& pixels, const PointerState& pointer,
                  const Viewport& viewport, std::uint32_t* out, int width, int height,
                  int pitch_bytes) {
  const RowWidener widener(viewport.width);
  const std::size_t picture_bytes = static_cast<std::size_t>(viewport.width) * 4;
  std::array<std::uint8_t, kScreenWidth> scratch;
  int previous_source_y = -1;
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = RowOf(out, pitch_bytes, y);
    const int picture_y = y - viewport.y;
    if (picture_y < 0 || picture_y >= viewport.height) {
      std::fill_n(row, width, kBarColour);
      previous_source_y = -1;
      continue;
    }
    std::fill_n(row, viewport.x, kBarColour);
    std::uint32_t* picture = row + viewport.x;
    const int source_y = picture_y * kScreenHeight / viewport.height;
    if (source_y == previous_source_y) {
      std::memcpy(picture, RowOf(out, pitch_bytes, y - 1) + viewport.x, picture_bytes);
    } else {
      widener.Widen(ShownRow(pixels, pointer, source_y, scratch), picture);
    }
    previous_source_y = source_y;
    std::fill(picture + viewport.width, row + width, kBarColour);
  }
}

void ConvertFrame(const platform::Framebuffer::Pixels& pixels, const PointerState& pointer,
                  std::uint32_t* out, int pitch_bytes) {
  ConvertFrame(pixels, pointer, Viewport{0, 0, kScreenWidth, kScreenHeight}, out, kScreenWidth,
               kScreenHeight, pitch_bytes);
}

}  // namespace sdl
