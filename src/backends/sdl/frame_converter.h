// The one conversion from colour numbers to the window's pixels, done when presenting:
// through the palette into 32-bit ARGB, with the mouse pointer drawn on top.
#pragma once

#include <cstdint>

#include "platform/framebuffer.h"

namespace sdl {

struct PointerState {
  bool visible = false;
  int x = 0;
  int y = 0;
  bool operator==(const PointerState&) const = default;
};

// Writes the 640x480 frame into `out`, rows `pitch_bytes` apart.
void ConvertFrame(const platform::Framebuffer::Pixels& pixels, const PointerState& pointer,
                  std::uint32_t* out, int pitch_bytes);

}  // namespace sdl
