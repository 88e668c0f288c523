// Checks shared by the toolkit tests: panel edges and buttons at exact pixels, what a window
// changed outside itself, and keys a window ignores drawing nothing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/wait_watcher.h"

namespace toolkit_checks {

// The two-pixel edges of a panel from (left, top) to (right, bottom): `light` along the top
// and left, `dark` along the bottom and right. Raised is (15, 8), pressed (8, 15).
::testing::AssertionResult EdgesAre(int left, int top, int right, int bottom, int light, int dark);

// A 64-wide button drawn raised at (x, y) showing `shown` with its first letter underlined.
::testing::AssertionResult ButtonAt(int x, int y, const char* shown);

// How many pixels differ from `before` outside the rectangle (left, top)-(right, bottom).
int ChangedOutside(const std::vector<std::uint8_t>& before, int left, int top, int right,
                   int bottom);

// While alive, takes the screen when the window first waits for input and checks at every
// later wait that it is the same: each key delivered before the answering one was ignored
// and drew nothing. `what` names the case in a failure.
class IgnoredKeysDrawNothing {
 public:
  explicit IgnoredKeysDrawNothing(std::string what);

 private:
  void AtWait();

  std::string what_;
  std::vector<std::uint8_t> first_wait_;
  int waits_ = 0;
  testing_support::WaitWatcher watcher_;
};

}  // namespace toolkit_checks
