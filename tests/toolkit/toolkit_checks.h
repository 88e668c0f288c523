// Checks shared by the toolkit tests: panel edges and buttons at exact pixels, and what a
// window changed outside itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace toolkit_checks {

// The two-pixel edges of a panel from (left, top) to (right, bottom): `light` along the top
// and left, `dark` along the bottom and right. Raised is (15, 8), pressed (8, 15).
::testing::AssertionResult EdgesAre(int left, int top, int right, int bottom, int light, int dark);

// A 64-wide button drawn raised at (x, y) showing `shown` with its first letter underlined.
::testing::AssertionResult ButtonAt(int x, int y, const char* shown);

// How many pixels differ from `before` outside the rectangle (left, top)-(right, bottom).
int ChangedOutside(const std::vector<std::uint8_t>& before, int left, int top, int right,
                   int bottom);

}  // namespace toolkit_checks
