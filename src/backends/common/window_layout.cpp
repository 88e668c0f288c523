// The geometry of a scaled output, kept apart from any window system so it reads (and tests)
// as plain arithmetic.
#include "backends/common/window_layout.h"

#include <algorithm>

#include "platform/graphics.h"

namespace backends {

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

// Rounds toward minus infinity, so points left of or above the picture stay outside it.
int FloorDivide(long long numerator, long long denominator) {
  long long quotient = numerator / denominator;
  if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) {
    --quotient;
  }
  return static_cast<int>(quotient);
}

// For an output smaller than the screen: the picture as large as it fits at 4:3. No whole
// scale fits, so some rows and columns are dropped.
Viewport ShrunkToFit(int output_width, int output_height) {
  Viewport viewport;
  if (output_width * kScreenHeight <= output_height * kScreenWidth) {
    viewport.width = output_width;
    viewport.height = output_width * kScreenHeight / kScreenWidth;
  } else {
    viewport.height = output_height;
    viewport.width = output_height * kScreenWidth / kScreenHeight;
  }
  viewport.width = std::max(viewport.width, 1);
  viewport.height = std::max(viewport.height, 1);
  return viewport;
}

}  // namespace

int WindowScale(int display_width, int display_height) {
  int scale = 1;
  // kScreenWidth * n <= 0.9 * display, in whole numbers.
  while (kScreenWidth * (scale + 1) * 10 <= display_width * 9 &&
         kScreenHeight * (scale + 1) * 10 <= display_height * 9) {
    ++scale;
  }
  return scale;
}

Viewport Letterbox(int output_width, int output_height) {
  const int scale = std::min(output_width / kScreenWidth, output_height / kScreenHeight);
  Viewport viewport = scale >= 1 ? Viewport{0, 0, kScreenWidth * scale, kScreenHeight * scale}
                                 : ShrunkToFit(output_width, output_height);
  viewport.x = (output_width - viewport.width) / 2;
  viewport.y = (output_height - viewport.height) / 2;
  return viewport;
}

ScreenPoint ToScreen(const Viewport& viewport, int output_x, int output_y) {
  const int x =
      FloorDivide(static_cast<long long>(output_x - viewport.x) * kScreenWidth, viewport.width);
  const int y =
      FloorDivide(static_cast<long long>(output_y - viewport.y) * kScreenHeight, viewport.height);
  ScreenPoint point;
  point.on_picture = x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
  point.x = std::clamp(x, 0, kScreenWidth - 1);
  point.y = std::clamp(y, 0, kScreenHeight - 1);
  return point;
}

}  // namespace backends
