// ProbedTest: a ScriptedTest whose checks can run while the program waits inside a screen
// (through a ProbingBackend). Header-only.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "platform/backend.h"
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

 private:
  std::unique_ptr<testing_support::ProbingBackend> probe_;
};
