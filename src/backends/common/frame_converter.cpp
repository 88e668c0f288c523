// A row at a time: the screen row (with the pointer's pixels over it where it crosses the
// row) goes through the palette straight into the output row, widened by the scale; the
// output rows that show the same screen row are copies of the first. Whole scales up to 4
// have loops of their own; other scales look each output column up in a map made once per
// frame.
#include "backends/common/frame_converter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

#include "backends/common/pointer_overlay.h"

namespace backends {

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

// Each pixel of the row `kScale` times; a constant scale lets the compiler unroll it.
template <int kScale>
void Repeat(const PixelTable& colours, const std::uint8_t* source, std::uint32_t* out) {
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

// How one screen row becomes `width` output pixels.
class RowWidener {
 public:
  RowWidener(int width, PixelFormat format) : width_(width), colours_(PixelsOf(format)) {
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
        return Repeat<1>(colours_, source, out);
      case 2:
        return Repeat<2>(colours_, source, out);
      case 3:
        return Repeat<3>(colours_, source, out);
      case 4:
        return Repeat<4>(colours_, source, out);
      default:
        break;
    }
    if (source_x_.empty()) {
      const int scale = width_ / kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) {
        std::fill_n(out + x * scale, scale, colours_[source[x]]);
      }
      return;
    }
    for (const int x : source_x_) {
      *out++ = colours_[source[x]];
    }
  }

 private:
  int width_;
  const PixelTable& colours_;
  std::vector<int> source_x_;
};

// Writes output rows `rows`: bars above and below the viewport, and in it the picture
// between bars left and right. An output row that shows the same screen row as the one
// above it is a copy of it.
void ConvertOutputRows(const platform::Framebuffer::Pixels& pixels, const PointerState& pointer,
                       const Viewport& viewport, std::uint32_t* out, int width, int pitch_bytes,
                       platform::RowSpan rows, PixelFormat format) {
  const RowWidener widener(viewport.width, format);
  const std::size_t picture_bytes = static_cast<std::size_t>(viewport.width) * 4;
  ScreenRow scratch;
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
                  int pitch_bytes, PixelFormat format) {
  ConvertOutputRows(pixels, pointer, viewport, out, width, pitch_bytes,
                    platform::RowSpan{0, height}, format);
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
                              platform::RowSpan screen_rows, PixelFormat format) {
  const platform::RowSpan rows = OutputRowsShowing(viewport, screen_rows);
  ConvertOutputRows(pixels, pointer, viewport, out, width, pitch_bytes, rows, format);
  return rows;
}

void ConvertFrame(const platform::Framebuffer::Pixels& pixels, const PointerState& pointer,
                  std::uint32_t* out, int pitch_bytes, PixelFormat format) {
  ConvertFrame(pixels, pointer, Viewport{0, 0, kScreenWidth, kScreenHeight}, out, kScreenWidth,
               kScreenHeight, pitch_bytes, format);
}

}  // namespace backends
