// PaintPattern: covers the screen with all sixteen colours in a pattern that repeats nowhere
// nearby, so a window that puts back the wrong pixels, or puts them back shifted, or clears
// instead of restoring, shows. Header-only.
#pragma once

#include "platform/framebuffer.h"
#include "platform/graphics.h"

namespace testing_support {

inline void PaintPattern() {
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      platform::putpixel(x, y, (x / 3 + y / 5 + x * y) % 16);
    }
  }
}

}  // namespace testing_support
