// The fixture of the extras tests: a patterned screen under the windows (so a window that
// puts back the wrong pixels shows), checks of the screen while a window waits, text checks
// against the 8x8 font, and the extent of the pixels of one colour.
#pragma once

#include <gtest/gtest.h>

#include "platform/framebuffer.h"
#include "support/colour_checks.h"
#include "support/pattern.h"
#include "support/probed_test.h"
#include "support/text_check.h"

using testing_support::Box;
using testing_support::BoxOf;
using testing_support::CentredLeft;
using testing_support::PaintPattern;
using testing_support::TextIs;

class ExtrasTest : public ProbedTest {
 protected:
  static ::testing::AssertionResult ScreenMatches(const Frame& saved) {
    return RectMatches(0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1, saved);
  }
};
