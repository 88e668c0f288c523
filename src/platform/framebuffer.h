// The one 640x480 screen of colour numbers 0..15 that all drawing writes to and that a
// backend shows through the palette.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics.h"

namespace platform {

struct Rgb {
  std::uint8_t r, g, b;
};

// The 16 standard colours, indexed by colour number.
extern const std::array<Rgb, 16> kPalette;

class Framebuffer {
 public:
  using Pixels = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;

  // Out-of-screen coordinates are ignored on write and read as colour 0.
  void Set(int x, int y, int colour);
  int Get(int x, int y) const;
  void Fill(int colour);
  const Pixels& pixels() const { return pixels_; }

  // True when something was drawn since the last TakeChanged; backends present only then.
  bool TakeChanged();
  void MarkChanged() { changed_ = true; }

 private:
  Pixels pixels_{};
  bool changed_ = true;
};

// The current context's screen.
Framebuffer& screen();

}  // namespace platform
