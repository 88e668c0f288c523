// The fixture of the extras and title-screen tests: a patterned screen under the windows (so
// a window that puts back the wrong pixels shows), checks of the screen while a window
// waits, text checks against the 8x8 font, and the extent of the pixels of one colour.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/bitmap_font.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "support/screen_probe.h"
#include "support/scripted_test.h"

class ExtrasTest : public ScriptedTest {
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

  static ::testing::AssertionResult ScreenMatches(const Frame& saved) {
    return RectMatches(0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1, saved);
  }

  // Whether `text` in the 8x8 font stands with its top left corner at (x, y): every pixel of
  // its glyphs in `ink`, every other pixel of its 8n x 8 box in `paper`.
  static ::testing::AssertionResult TextIs(int x, int y, std::string_view text, int ink,
                                           int paper = platform::LIGHTGRAY) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const platform::BitmapGlyph& glyph = platform::GlyphFor(static_cast<unsigned char>(text[i]));
      for (int row = 0; row < platform::kGlyphSize; ++row) {
        for (int column = 0; column < platform::kGlyphSize; ++column) {
          const bool set = (glyph[row] & (0x80 >> column)) != 0;
          const int px = x + 8 * static_cast<int>(i) + column;
          const int actual = Pixel(px, y + row);
          if (actual != (set ? ink : paper)) {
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

  // The smallest rectangle holding every pixel of `colour` inside the given one.
  struct Box {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool Empty() const { return left > right; }
  };
  static Box BoxOf(int colour, int left = 0, int top = 0, int right = platform::kScreenWidth - 1,
                   int bottom = platform::kScreenHeight - 1) {
    Box box;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (Pixel(x, y) == colour) {
          box.left = std::min(box.left, x);
          box.right = std::max(box.right, x);
          box.top = std::min(box.top, y);
          box.bottom = std::max(box.bottom, y);
        }
      }
    }
    return box;
  }

 private:
  std::unique_ptr<testing_support::ProbingBackend> probe_;
};
