// Bresenham lines and the line operations that use the current position.
#include "platform/lines.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/context.h"

namespace platform {

namespace {

// True when the whole segment lies beyond one edge of the screen, so nothing is drawn.
bool OutsideOneEdge(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  return (x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= kScreenWidth && x2 >= kScreenWidth) ||
         (y1 >= kScreenHeight && y2 >= kScreenHeight);
}

}  // namespace

void DrawLine(Framebuffer& framebuffer, int x1, int y1, int x2, int y2, int colour) {
  // Always walk from the upper (then leftmost) end, so a line and its reverse are one line.
  if (y2 < y1 || (y2 == y1 && x2 < x1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  if (OutsideOneEdge(x1, y1, x2, y2)) {
    return;
  }
  // 64-bit steps: the differences of far-apart int coordinates do not fit an int.
  std::int64_t x = x1;
  std::int64_t y = y1;
  const std::int64_t dx = std::llabs(std::int64_t{x2} - x1);
  const std::int64_t dy = -(std::int64_t{y2} - y1);
  const std::int64_t step_x = x1 < x2 ? 1 : -1;
  std::int64_t error = dx + dy;
  while (true) {
    framebuffer.Set(static_cast<int>(x), static_cast<int>(y), colour);
    if (x == x2 && y == y2) {
      break;
    }
    const std::int64_t doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += step_x;
    }
    if (doubled <= dx) {
      error += dx;
      y += 1;
    }
  }
}

void moveto(int x, int y) {
  context().drawing.x = x;
  context().drawing.y = y;
}

void lineto(int x, int y) {
  DrawingState& state = context().drawing;
  DrawLine(screen(), state.x, state.y, x, y, state.colour);
  state.x = x;
  state.y = y;
}

void line(int x1, int y1, int x2, int y2) {
  DrawLine(screen(), x1, y1, x2, y2, context().drawing.colour);
}

}  // namespace platform
