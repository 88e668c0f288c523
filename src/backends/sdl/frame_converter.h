// The one conversion from colour numbers to the window's pixels, done when presenting:
// through the palette into 32-bit XRGB (or ARGB, the same bits), with the mouse pointer
// drawn on top, scaled by nearest neighbour into the letterboxed viewport and black bars
// around it, so the window system receives finished pixels and nothing else scales them.
#pragma once

#include <cstdint>

#include "backends/sdl/window_layout.h"
#include "platform/framebuffer.h"

namespace sdl {

struct PointerState {
  bool visible = false;
  int x = 0;
  int y = 0;
  bool operator==(const PointerState&) const = default;
};

// The bars' colour: opaque black.
inline constexpr std::uint32_t kBarColour = 0xFF000000u;

// Writes the frame into a `width` x `height` output whose rows lie `pitch_bytes` apart.
// Output pixel (x, y) inside `viewport` shows the screen pixel that ToScreen maps it back
// to, so a pixel shows what a click on it reaches; every other pixel is a bar. `viewport`
// must lie inside the output.
void ConvertFrame(const platform::Framebuffer::Pixels& pixels, const PointerState& pointer,
                  const Viewport& viewport, std::uint32_t* out, int width, int height,
                  int pitch_bytes);

// The output rows that show the screen rows `screen_rows` through `viewport`.
platform::RowSpan OutputRowsShowing(const Viewport& viewport, platform::RowSpan screen_rows);

// Writes, as ConvertFrame does, only the output rows that show the screen rows `screen_rows`
// (with the bars beside the picture) and answers which they are; other rows are left alone.
platform::RowSpan ConvertRows(const platform::Framebuffer::Pixels& pixels,
                              const PointerState& pointer, const Viewport& viewport,
                              std::uint32_t* out, int width, int pitch_bytes,
                              platform::RowSpan screen_rows);

// The frame at its own size, 640x480.
void ConvertFrame(const platform::Framebuffer::Pixels& pixels, const PointerState& pointer,
                  std::uint32_t* out, int pitch_bytes);

}  // namespace sdl
