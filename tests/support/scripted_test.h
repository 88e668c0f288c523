// ScriptedTest: the fixture for every test that drives the program headless. Each test
// runs on a fresh platform context (an empty key buffer, a reset mouse driver with the
// pointer hidden, centred and free over the whole screen, the random generator at its first
// value), with a new global mouse that asked that driver, as at the start of a run, and a
// fresh script backend with graphics open. Typical use:
//
//   TEST_F(ScriptedTest, OkButtonTakesEnter) {
//     script().Key(input::kEnterKey);       // what the user will do, in order
//     ... draw and run the window under test ...
//     EXPECT_TRUE(RectIs(100, 100, 163, 131, platform::LIGHTGRAY));
//     SavePng("ok_button");                 // build/<dir>/screens/ok_button.png to look at
//   }
//
// Script items are delivered one a wait; when the program waits with the script empty the
// test fails with "script ran dry while the program waited for input in "<screen>"".
// The pointer stays hidden until the test calls input::mouse.ShowMouse(), as main does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/script/script_backend.h"
#include "support/fresh_context.h"

class ScriptedTest : public ::testing::Test {
 protected:
  using Frame = std::vector<std::uint8_t>;  // colour numbers, row by row, 640 a row

  void SetUp() override;
  void TearDown() override;

  script::ScriptBackend& script() { return *backend_; }

  // The colour number at (x, y) of the screen.
  static int Pixel(int x, int y);

  // Writes the screen (with the pointer when it is shown) to <build>/screens/<name>.png and
  // answers the path.
  std::string SavePng(const std::string& name, bool with_pointer = true) const;

  // A copy of the whole screen, for RectMatches later (a window puts back what was under it).
  static Frame Snapshot();

  // Whether every pixel of the rectangle, corners included, has `colour`; on failure says
  // how many differ and where the first one is.
  static ::testing::AssertionResult RectIs(int left, int top, int right, int bottom, int colour);
  // Whether the rectangle, corners included, is the same as in `saved`.
  static ::testing::AssertionResult RectMatches(int left, int top, int right, int bottom,
                                                const Frame& saved);

 private:
  FreshContext context_;
  std::unique_ptr<script::ScriptBackend> backend_;
};
