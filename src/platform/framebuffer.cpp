// The screen's pixel store, the 16-colour palette it is shown through, and the pixel-level
// operations of the graphics interface.
#include "platform/framebuffer.h"

#include <algorithm>

#include "platform/context.h"

namespace platform {

const std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

namespace {
bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// The place of an on-screen pixel, row by row from the top left.
std::size_t IndexOf(int x, int y) {
  return static_cast<std::size_t>(y * kScreenWidth + x);
}
}  // namespace

void Framebuffer::Set(int x, int y, int colour) {
  if (!OnScreen(x, y)) {
    return;
  }
  // Colour numbers wrap into 0..15 as on a 16-colour display.
  pixels_[IndexOf(x, y)] = static_cast<std::uint8_t>(colour & 15);
  changed_.top = std::min(changed_.top, y);
  changed_.bottom = std::max(changed_.bottom, y + 1);
}

int Framebuffer::Get(int x, int y) const {
  if (!OnScreen(x, y)) {
    return 0;
  }
  return pixels_[IndexOf(x, y)];
}

void Framebuffer::Fill(int colour) {
  pixels_.fill(static_cast<std::uint8_t>(colour & 15));
  MarkChanged();
}

RowSpan RowSpan::JoinedWith(RowSpan other) const {
  if (empty()) {
    return other;
  }
  if (other.empty()) {
    return *this;
  }
  return RowSpan{std::min(top, other.top), std::max(bottom, other.bottom)};
}

RowSpan Framebuffer::TakeChangedRows() {
  const RowSpan changed = changed_;
  changed_ = RowSpan{};
  return changed;
}

Framebuffer& screen() {
  return context().framebuffer;
}

void putpixel(int x, int y, int colour) {
  screen().Set(x, y, colour);
}

int getpixel(int x, int y) {
  return screen().Get(x, y);
}

}  // namespace platform
