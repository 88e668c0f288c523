// The fixture of the record-screen tests: a patterned screen under the screens (so that a
// window that puts back the wrong pixels shows), the pointer shown as the main menu leaves
// it, checks of the screen while a screen waits, and text checks against the 8x8 font.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

#include "input/mouse.h"
#include "platform/backend.h"
#include "platform/bitmap_font.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "support/screen_probe.h"
#include "support/scripted_test.h"

class RecordScreenTest : public ScriptedTest {
 protected:
  static constexpr int kAnyPaper = -1;

  void SetUp() override {
    ScriptedTest::SetUp();
    probe_ = std::make_unique<testing_support::ProbingBackend>(script());
    platform::SetBackend(probe_.get());
    PaintPattern();
    input::mouse.ShowMouse();
    before_ = Snapshot();
  }

  void TearDown() override {
    EXPECT_EQ(probe_->Unrun(), 0u) << "some checks of a waiting screen never ran";
    ScriptedTest::TearDown();
    probe_.reset();
  }

  // Runs `check` when the program next waits after the script items written so far.
  void WhenWaiting(std::function<void()> check) { probe_->WhenWaiting(std::move(check)); }

  // The whole screen is byte for byte what it was before the screen under test opened.
  void ExpectScreenAsBefore() const {
    EXPECT_TRUE(
        RectMatches(0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1, before_));
  }

  static bool PointerVisible() { return platform::mouse_driver().PointerVisible(); }

  // Whether `text` in the 8x8 font stands with its top left corner at (x, y): every pixel of
  // its glyphs in `ink`, every other pixel of its 8n x 8 box in `paper` (kAnyPaper: left
  // unchecked, for text drawn across lines of the window or the pattern).
  static ::testing::AssertionResult TextIs(int x, int y, std::string_view text, int ink,
                                           int paper = platform::LIGHTGRAY) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const platform::BitmapGlyph& glyph = platform::GlyphFor(static_cast<unsigned char>(text[i]));
      for (int row = 0; row < platform::kGlyphSize; ++row) {
        for (int column = 0; column < platform::kGlyphSize; ++column) {
          const bool set = (glyph[row] & (0x80 >> column)) != 0;
          const int px = x + 8 * static_cast<int>(i) + column;
          const int actual = Pixel(px, y + row);
          const bool right = set ? actual == ink : (paper == kAnyPaper || actual == paper);
          if (!right) {
            return ::testing::AssertionFailure()
                   << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << px << ", "
                   << y + row << ") of '" << text[i] << "' is " << actual << ", expected "
                   << (set ? ink : paper);
          }
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Whether no pixel of the rectangle, corners included, has `colour`.
  static ::testing::AssertionResult NoPixelOf(int left, int top, int right, int bottom,
                                              int colour) {
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (Pixel(x, y) == colour) {
          return ::testing::AssertionFailure()
                 << "pixel (" << x << ", " << y << ") has colour " << colour;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  Frame before_;

 private:
  // Blocks of all sixteen colours, so no two neighbouring areas look alike.
  static void PaintPattern() {
    for (int top = 0; top < platform::kScreenHeight; top += 8) {
      for (int left = 0; left < platform::kScreenWidth; left += 8) {
        platform::setfillstyle(platform::SOLID_FILL, (left / 8 * 3 + top / 8 * 5) % 16);
        platform::bar(left, top, left + 7, top + 7);
      }
    }
  }

  std::unique_ptr<testing_support::ProbingBackend> probe_;
};
