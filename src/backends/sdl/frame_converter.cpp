// A row at a time: the screen row (with the pointer's pixels over it where it crosses the
// row) goes through the palette straight into the output row, widened by the scale; the
// output rows that show the same screen row are copies of the first. Whole scales up to 4
// have loops of their own; other scales look each output column up in a map made once per
// frame.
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

// Colour numbers to pixels. Colour numbers above 15 never occur; they show as black rather
// than reading past.
std::array<std::uint32_t, 256> MakePalette() {
  std::array<std::uint32_t, 256> palette;
  palette.fill(kBarColour);
  for (std::size_t i = 0; i < platform::kPalette.size(); ++i) {
    const platform::Rgb& rgb = platform::kPalette[i];
    palette[i] = 0xFF000000u | std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | rgb.b;
  }
  return palette;
}

const std::array<std::uint32_t, 256>& palette() {
  static const std::array<std::uint32_t, 256> made = MakePalette();
  return made;
}

// Each pixel of the row `kScale` times; a constant scale lets the compiler unroll it.
template <int kScale>
void Repeat(const std::uint8_t* source, std::uint32_t* out) {
  const std::array<std::uint32_t, 256>& colours = palette();
  for (int x = 0; x < kScreenWidth; ++x) {
    const std::uint32_t pixel = colours[source[x]];
    for (int copy = 0; copy < kScale; ++copy) {
      out[x * kScale + copy] = pixel;
    }
  }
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
    switch (source_x_.empty() ? width_ / kScreenWidth : 0) {
      case 1:
        return Repeat<1>(source, out);
      case 2:
        return Repeat<2>(source, out);
      case 3:
        return Repeat<3>(source, out);
      case 4:
        return Repeat<4>(source, out);
      default:
        break;
    }
    const std::array<std::uint32_t, 256>& colours = palette();
    if (source_x_.empty()) {
      const int scale = width_ / kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) {
        std::fill_n(out + x * scale, scale, colours[source[x]]);
      }
      return;
    }
    for (const int x : source_x_) {
      *out++ = colours[source[x]];
    }
  }

 private:
  int width_;
  std::vector<int> source_x_;
};

// Writes output rows `rows`: bars above and below the viewport, and in it the picture
// between bars left and right. An output row that shows the same screen row as the one
// above it is a copy of it.
void ConvertOutputRows(const platform::Framebuffer::Pixels& pixels, const PointerState& pointer,
                       const Viewport& viewport, std::uint32_t* out, int width, int pitch_bytes,
                       platform::RowSpan rows) {
  const RowWidener widener(viewport.width);
  const std::size_t picture_bytes = static_cast<std::size_t>(viewport.width) * 4;
  std::array<std::uint8_t, kScreenWidth> scratch;
  int previous_source_y = -1;
  for (int y = rows.top; y < rows.bottom; ++y) {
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

// The first picture row that shows screen row `screen_y` or one below it: the inverse of
// the floor division in ConvertOutputRows, rounded up.
int FirstPictureRowShowing(const Viewport& viewport, int screen_y) {
  return (screen_y * viewport.height + kScreenHeight - 1) / kScreenHeight;
}

}  // namespace

void ConvertFrame(const platform::Framebuffer::Pixels& pixels, const PointerState& pointer,
                  const Viewport& viewport, std::uint32_t* out, int width, int height,
                  int pitch_bytes) {
  ConvertOutputRows(pixels, pointer, viewport, out, width, pitch_bytes,
                    platform::RowSpan{0, height});
}

platform::RowSpan OutputRowsShowing(const Viewport& viewport, platform::RowSpan screen_rows) {
  const int top = std::clamp(screen_rows.top, 0, kScreenHeight);
  const int bottom = std::clamp(screen_rows.bottom, 0, kScreenHeight);
  if (top >= bottom) {
    return platform::RowSpan{};
  }
  return platform::RowSpan{viewport.y + FirstPictureRowShowing(viewport, top),
                           viewport.y + FirstPictureRowShowing(viewport, bottom)};
}

platform::RowSpan ConvertRows(const platform::Framebuffer::Pixels& pixels,
                              const PointerState& pointer, const Viewport& viewport,
                              std::uint32_t* out, int width, int pitch_bytes,
                              platform::RowSpan screen_rows) {
  const platform::RowSpan rows = OutputRowsShowing(viewport, screen_rows);
  ConvertOutputRows(pixels, pointer, viewport, out, width, pitch_bytes, rows);
  return rows;
}

void ConvertFrame(const platform::Framebuffer::Pixels& pixels, const PointerState& pointer,
                  std::uint32_t* out, int pitch_bytes) {
  ConvertFrame(pixels, pointer, Viewport{0, 0, kScreenWidth, kScreenHeight}, out, kScreenWidth,
               kScreenHeight, pitch_bytes);
}

}  // namespace sdl
