// Looking at the screen in the graphics tests: which pixels have a colour, and their extent.
#pragma once

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "platform/framebuffer.h"

namespace probe {

// Scans the whole framebuffer for one colour and reports the matching pixels, their number or
// their bounding box. Counting and boxing both build on the same pixel list, so each call costs a
// full scan.
struct Box {
  int left = INT_MAX;
  int top = INT_MAX;
  int right = INT_MIN;
  int bottom = INT_MIN;

  bool Empty() const { return left > right; }
};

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

// Edges are inclusive. If no pixel matches, the starting extremes remain, left stays greater than
// right and Empty() is true.
inline Box BoxOf(int colour) {
  Box box;
  for (const auto& [x, y] : PixelsOf(colour)) {
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.top = std::min(box.top, y);
    box.bottom = std::max(box.bottom, y);
  }
  return box;
}

}  // namespace probe
