// Where one colour stands on the screen: its pixels, how many there are, the smallest box
// round them, and whether a rectangle holds none of it. Header-only.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "platform/framebuffer.h"

namespace testing_support {

// The smallest rectangle holding every pixel of a colour, corners included; empty when
// there is none.
struct Box {
  int left = INT_MAX;
  int top = INT_MAX;
  int right = INT_MIN;
  int bottom = INT_MIN;

  bool Empty() const { return left > right; }
};

// Every pixel of `colour` on the screen, row by row.
inline std::vector<std::pair<int, int>> PixelsOf(int colour) {
  std::vector<std::pair<int, int>> found;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      if (platform::screen().Get(x, y) == colour) {
        found.emplace_back(x, y);
      }
    }
  }
  return found;
}

inline int CountOf(int colour) {
  return static_cast<int>(PixelsOf(colour).size());
}

// The box round the pixels of `colour` inside the rectangle (left, top)-(right, bottom),
// the whole screen unless told.
inline Box BoxOf(int colour, int left = 0, int top = 0, int right = platform::kScreenWidth - 1,
                 int bottom = platform::kScreenHeight - 1) {
  Box box;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (platform::screen().Get(x, y) == colour) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    }
  }
  return box;
}

// Whether no pixel of the rectangle, corners included, has `colour`; on failure names the
// first one that has.
inline ::testing::AssertionResult NoPixelOf(int left, int top, int right, int bottom, int colour) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (platform::screen().Get(x, y) == colour) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") has colour " << colour;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
