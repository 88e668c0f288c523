// ProbedTest: a ScriptedTest whose checks can run while the program waits inside a screen
// (through a ProbingBackend), with a patterned screen to draw over so that a window that
// puts back the wrong pixels shows. Header-only.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "support/screen_probe.h"
#include "support/scripted_test.h"

class ProbedTest : public ScriptedTest {
 protected:
  void SetUp() override {
    ScriptedTest::SetUp();
    probe_ = std::make_unique<testing_support::ProbingBackend>(script());
    platform::SetBackend(probe_.get());
  }

  void TearDown() override {
    EXPECT_EQ(probe_->Unrun(), 0u) << "some checks of a waiting screen never ran";
    ScriptedTest::TearDown();
    probe_.reset();
  }

  // Runs `check` when the program next waits after the script items written so far.
  void WhenWaiting(std::function<void()> check) { probe_->WhenWaiting(std::move(check)); }

  // Blocks of all sixteen colours, so no two neighbouring areas look alike.
  static void PaintPattern() {
    for (int top = 0; top < platform::kScreenHeight; top += 8) {
      for (int left = 0; left < platform::kScreenWidth; left += 8) {
        platform::setfillstyle(platform::SOLID_FILL, (left / 8 * 3 + top / 8 * 5) % 16);
        platform::bar(left, top, left + 7, top + 7);
      }
    }
  }

 private:
  std::unique_ptr<testing_support::ProbingBackend> probe_;
};
