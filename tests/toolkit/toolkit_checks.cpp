// Checks shared by the toolkit tests.
#include "toolkit/toolkit_checks.h"

#include <cstddef>
#include <utility>

#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "support/text_check.h"

namespace toolkit_checks {

namespace {

// The colour of an edge pixel, or -1 inside the edges. The dark lines are drawn after the
// light ones, so they own the corner at the top right and the bottom row but its left end.
int EdgeColour(int left, int top, int right, int bottom, int x, int y, int light, int dark) {
  // The order of these tests settles the corners. With edges (100, 50)-(300, 170), the top right
  // (300, 50) matches here and is dark, although it also lies on the top row.
  if (x == right) {
    return dark;
  }
  // The bottom left corner (100, 170) stays light; the rest of the bottom row is dark.
  if (y == bottom) {
    return x == left ? light : dark;
  }
  if (x == left || y == top) {
    return light;
  }
  // The second ring repeats the same order one pixel in. It must come after the outer ring: (299,
  // 50) is on the top row and has already returned light.
  if (x == right - 1) {
    return dark;
  }
  if (y == bottom - 1) {
    return x == left + 1 ? light : dark;
  }
  if (x == left + 1 || y == top + 1) {
    return light;
  }
  return -1;
}

}  // namespace

::testing::AssertionResult EdgesAre(int left, int top, int right, int bottom, int light, int dark) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const int expected = EdgeColour(left, top, right, bottom, x, y, light, dark);
      const int actual = platform::screen().Get(x, y);
      // Colours are never negative, so the -1 for inner pixels skips them and the panel's contents
      // are free. The first mismatch, row by row, ends the check.
      if (expected >= 0 && actual != expected) {
        return ::testing::AssertionFailure()
               << "edge of (" << left << ", " << top << ")-(" << right << ", " << bottom << ") at ("
               << x << ", " << y << ") is " << actual << ", expected " << expected;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ButtonAt(int x, int y, const char* shown) {
  // Right and bottom are inclusive, so the edges of a button at (288, 272) are looked for up to
  // (352, 304).
  if (auto edges = EdgesAre(x, y, x + 64, y + 32, platform::WHITE, platform::DARKGRAY); !edges) {
    return edges;
  }
  const int text_left = testing_support::CentredLeft(shown, x + 32);
  if (auto text =
          testing_support::TextIs(text_left, y + 12, shown, platform::BLACK, platform::LIGHTGRAY);
      !text) {
    return text;
  }
  // The letters fill rows y + 12 to y + 19, so the underline lies directly below them, seven
  // pixels wide under the first 8-pixel letter.
  for (int underline_x = text_left; underline_x <= text_left + 6; ++underline_x) {
    if (platform::screen().Get(underline_x, y + 20) != platform::BLACK) {
      return ::testing::AssertionFailure()
             << "button at (" << x << ", " << y << "): no underline at (" << underline_x << ", "
             << y + 20 << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// The rectangle's borders count as inside. `before` must hold a whole screen, row by row: pixel
// (120, 100) is at 100 * 640 + 120 = 64120.
int ChangedOutside(const std::vector<std::uint8_t>& before, int left, int top, int right,
                   int bottom) {
  int changed = 0;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      const bool inside = x >= left && x <= right && y >= top && y <= bottom;
      const auto index = static_cast<std::size_t>(y * platform::kScreenWidth + x);
      if (!inside && platform::screen().Get(x, y) != before[index]) {
        ++changed;
      }
    }
  }
  return changed;
}

// The watcher's callback uses the other members through `this`. The watcher is declared last, so
// it is built after them and destroyed before them; the object must also stay where it was built.
IgnoredKeysDrawNothing::IgnoredKeysDrawNothing(std::string what)
    : what_(std::move(what)), watcher_([this] { AtWait(); }) {}

void IgnoredKeysDrawNothing::AtWait() {
  const auto& pixels = platform::screen().pixels();
  if (waits_++ == 0) {
    // A copy is needed, because `pixels` refers to the live screen, which goes on changing.
    first_wait_.assign(pixels.begin(), pixels.end());
    return;
  }
  int changed = 0;
  for (std::size_t i = 0; i < first_wait_.size(); ++i) {
    changed += pixels[i] != first_wait_[i];
  }
  // At the second wait `waits_` is already 2, so the message names key 1, the one delivered since
  // the first wait.
  EXPECT_EQ(changed, 0) << what_ << ": key " << waits_ - 1 << " changed the screen";
}

}  // namespace toolkit_checks
