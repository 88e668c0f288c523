// The one conversion from colour numbers to an output's pixels, done when presenting:
// through the palette into the output's 32-bit pixel format, with the mouse pointer drawn
// on top, scaled by nearest neighbour into the letterboxed viewport and black bars around
// it, so the window system or the page receives finished pixels and nothing else scales them.
#pragma once

#include <cstdint>

#include "backends/common/pixel_format.h"
#include "backends/common/pointer_state.h"
#include "backends/common/window_layout.h"
#include "platform/framebuffer.h"

namespace backends {

// Writes the frame into a `width` x `height` output whose rows lie `pitch_bytes` apart.
// Output pixel (x, y) inside `viewport` shows the screen pixel that ToScreen maps it back
// to, so a pixel shows what a click on it reaches; every other pixel is a bar. `viewport`
// must lie inside the output.
void ConvertFrame(const platform::Framebuffer::Pixels& pixels, const PointerState& pointer,
                  const Viewport& viewport, std::uint32_t* out, int width, int height,
                  int pitch_bytes, PixelFormat format = PixelFormat::kArgb);

// The output rows that show the screen rows `screen_rows` through `viewport`.
platform::RowSpan OutputRowsShowing(const Viewport& viewport, platform::RowSpan screen_rows);

// Writes, as ConvertFrame does, only the output rows that show the screen rows `screen_rows`
// (with the bars beside the picture) and answers which they are; other rows are left alone.
platform::RowSpan ConvertRows(const platform::Framebuffer::Pixels& pixels,
                              const PointerState& pointer, const Viewport& viewport,
                              std::uint32_t* out, int width, int pitch_bytes,
                              platform::RowSpan screen_rows,
                              PixelFormat format = PixelFormat::kArgb);

// The frame at its own size, 640x480.
void ConvertFrame(const platform::Framebuffer::Pixels& pixels, const PointerState& pointer,
                  std::uint32_t* out, int pitch_bytes, PixelFormat format = PixelFormat::kArgb);

}  // namespace backends
