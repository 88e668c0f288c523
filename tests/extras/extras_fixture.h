// The fixture of the extras and title-screen tests: a patterned screen under the windows (so
// a window that puts back the wrong pixels shows), checks of the screen while a window
// waits, text checks against the 8x8 font, and the extent of the pixels of one colour.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/framebuffer.h"
#include "support/probed_test.h"
#include "support/text_check.h"

using testing_support::TextIs;

class ExtrasTest : public ProbedTest {
 protected:
  static ::testing::AssertionResult ScreenMatches(const Frame& saved) {
    return RectMatches(0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1, saved);
  }

  // The smallest rectangle holding every pixel of `colour` inside the given one.
  struct Box {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool Empty() const { return left > right; }
  };
  static Box BoxOf(int colour, int left = 0, int top = 0, int right = platform::kScreenWidth - 1,
                   int bottom = platform::kScreenHeight - 1) {
    Box box;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (Pixel(x, y) == colour) {
          box.left = std::min(box.left, x);
          box.right = std::max(box.right, x);
          box.top = std::min(box.top, y);
          box.bottom = std::max(box.bottom, y);
        }
      }
    }
    return box;
  }
};
