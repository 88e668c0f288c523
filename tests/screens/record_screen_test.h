// The fixture of the record-screen tests: a patterned screen under the screens (so that a
// window that puts back the wrong pixels shows), the pointer shown as the main menu leaves
// it, checks of the screen while a screen waits, and text checks against the 8x8 font.
#pragma once

#include <gtest/gtest.h>

#include "input/mouse.h"
#include "platform/framebuffer.h"
#include "platform/mouse_driver.h"
#include "support/colour_checks.h"
#include "support/pattern.h"
#include "support/probed_test.h"
#include "support/text_check.h"

using testing_support::CentredLeft;
using testing_support::kAnyPaper;
using testing_support::NoPixelOf;
using testing_support::PaintPattern;
using testing_support::TextIs;

class RecordScreenTest : public ProbedTest {
 protected:
  void SetUp() override {
    ProbedTest::SetUp();
    PaintPattern();
    input::mouse.ShowMouse();
    before_ = Snapshot();
  }

  // The whole screen is byte for byte what it was before the screen under test opened.
  void ExpectScreenAsBefore() const {
    EXPECT_TRUE(
        RectMatches(0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1, before_));
  }

  static bool PointerVisible() { return platform::mouse_driver().PointerVisible(); }

  Frame before_;
};
