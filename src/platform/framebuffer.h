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

// Rows from `top` up to `bottom`, which is not one of them; none when top >= bottom.
// Whole() is every row of the screen.
struct RowSpan {
  int top = kScreenHeight;
  int bottom = 0;

  static constexpr RowSpan Whole() { return RowSpan{0, kScreenHeight}; }
  bool empty() const { return top >= bottom; }
  // The rows of both, and those between them.
  RowSpan JoinedWith(RowSpan other) const;
  bool operator==(const RowSpan&) const = default;
};

class Framebuffer {
 public:
  using Pixels = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;

  // Out-of-screen coordinates are ignored on write and read as colour 0.
  void Set(int x, int y, int colour);
  int Get(int x, int y) const;
  void Fill(int colour);
  const Pixels& pixels() const { return pixels_; }

  // The rows drawn on since the changes were last taken, so that a backend presents only
  // when something changed, and only what changed where that is cheaper.
  RowSpan TakeChangedRows();
  // True when something was drawn since the changes were last taken.
  bool TakeChanged() { return !TakeChangedRows().empty(); }
  void MarkChanged() { changed_ = RowSpan::Whole(); }

 private:
  Pixels pixels_{};
  RowSpan changed_ = RowSpan::Whole();
};

// The current context's screen.
Framebuffer& screen();

}  // namespace platform
