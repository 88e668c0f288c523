// The record-display windows: their button rows, the codes and keys of each, and what the
// screen looks like after them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "input/event.h"
#include "platform/bios_keys.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "support/pattern.h"
#include "support/scripted_test.h"
#include "support/text_check.h"
#include "toolkit/button_codes.h"
#include "toolkit/display_windows.h"
#include "toolkit/toolkit_checks.h"
#include "toolkit/windw.h"

namespace {

using platform::DARKGRAY;
using platform::WHITE;
using testing_support::CentredLeft;
using testing_support::TextIs;
using toolkit::kInnerFrame;
using toolkit::kNoInnerFrame;
using toolkit::kNoSaveBackground;
using toolkit::kSaveBackground;
using toolkit_checks::ButtonAt;
using toolkit_checks::EdgesAre;

// Drives the picker, the browser and the information window with scripted keys and clicks, and
// checks where their buttons stand, what they answer and what they leave on the screen. A window
// that is run is drawn first, then its input is queued, then RunWindow is called and GetButton
// read. Input meant to be ignored is queued before the item that ends the window, so Pending() of
// 0 shows that the window did not end too early.
class DisplayWindowsTest : public ScriptedTest {};

TEST_F(DisplayWindowsTest, PickerButtonsStandFiftyPixelsAboveTheBottom) {
  toolkit::EditDelWindw picker(217, 100, 250, 250, kInnerFrame, kSaveBackground, "Select Record");
  picker.DrawWindow();
  EXPECT_TRUE(EdgesAre(217, 100, 467, 350, WHITE, DARKGRAY));
  // Column 342 is the window's middle, 217 + 250 / 2. The title's 13 characters take 104 pixels,
  // so it starts at 342 - 52 = 290.
  EXPECT_TRUE(TextIs(CentredLeft("Select Record", 342), 127, "Select Record", WHITE, DARKGRAY));
  EXPECT_TRUE(ButtonAt(237, 300, "Next"));
  EXPECT_TRUE(ButtonAt(310, 300, "Prev"));
  EXPECT_TRUE(ButtonAt(383, 300, "Select"));
  SavePng("edit_del_windw");
}

// The buttons stay 73 pixels apart as in the wider picker. Only the left margin shrinks, from 237
// - 217 = 20 to 230 - 217 = 13.
TEST_F(DisplayWindowsTest, BrowserButtonsFollowItsNarrowerWidth) {
  toolkit::ShowAllWindw browser(217, 100, 236, 250, kInnerFrame, kSaveBackground, "View Records");
  browser.DrawWindow();
  EXPECT_TRUE(ButtonAt(230, 300, "Next"));
  EXPECT_TRUE(ButtonAt(303, 300, "Prev"));
  EXPECT_TRUE(ButtonAt(376, 300, "Cancel"));
  SavePng("show_all_windw");
}

TEST_F(DisplayWindowsTest, InformationWindowHasOneCentredOkButton) {
  toolkit::DisplayWindw info(170, 100, 300, 200, kInnerFrame, kSaveBackground, "About");
  info.DrawWindow();
  // The window's middle column is 170 + 300 / 2 = 320, and the button starts 32 pixels to its
  // left.
  EXPECT_TRUE(ButtonAt(288, 250, "OK"));
  SavePng("display_windw");
}

TEST_F(DisplayWindowsTest, PickerAndBrowserAnswerWithTheirButtonCodes) {
  struct Case {
    bool browser;
    std::vector<std::uint16_t> keys;  // all but the last are ignored
    int answer;
  };
  const std::uint16_t escape = input::kEscapeKey;
  const std::uint16_t enter = input::kEnterKey;
  // Escape and Ctrl+C do nothing in the picker, which has no Cancel button, but press Cancel in
  // the browser. Codes must match whole: 0x001B has Escape's character with another scan code, so
  // the browser ignores it.
  const Case cases[] = {
      {false, {platform::BiosCodeForCtrl('N')}, toolkit::kButtonNext},
      {false, {platform::BiosCodeForCtrl('P')}, toolkit::kButtonPrev},
      {false,
       {escape, enter, platform::BiosCodeForCtrl('C'), platform::BiosCodeForChar('S'),
        platform::BiosCodeForCtrl('S')},
       toolkit::kButtonSelect},
      {true, {platform::BiosCodeForCtrl('N')}, toolkit::kButtonNext},
      {true,
       {enter, platform::BiosCodeForCtrl('S'), platform::BiosCodeForCtrl('P')},
       toolkit::kButtonPrev},
      {true, {platform::BiosCodeForCtrl('C')}, toolkit::kButtonCancel},
      {true, {0x001B, escape}, toolkit::kButtonCancel},
  };
  for (const Case& c : cases) {
    std::unique_ptr<toolkit::CapWindw> window;
    // The window is held by its base class, so the cast must follow the same flag that chooses the
    // class below. The capture is by reference because the window does not exist yet at this
    // point.
    auto answer = [&]() -> int {
      if (c.browser) {
        return static_cast<toolkit::ShowAllWindw&>(*window).GetButton();
      }
      return static_cast<toolkit::EditDelWindw&>(*window).GetButton();
    };
    if (c.browser) {
      window = std::make_unique<toolkit::ShowAllWindw>(217, 100, 236, 250, kInnerFrame,
                                                       kSaveBackground, "View");
    } else {
      window = std::make_unique<toolkit::EditDelWindw>(217, 100, 250, 250, kInnerFrame,
                                                       kSaveBackground, "Pick");
    }
    window->DrawWindow();
    for (std::uint16_t key : c.keys) {
      script().Key(key);
    }
    // Made after the window is drawn and destroyed before the window is, so neither the first
    // drawing nor the putting back of the screen falls within its life.
    toolkit_checks::IgnoredKeysDrawNothing ignored(c.browser ? "browser" : "picker");
    window->RunWindow();
    EXPECT_EQ(answer(), c.answer) << (c.browser ? "browser" : "picker") << " last key 0x"
                                  << std::hex << c.keys.back();
    EXPECT_EQ(script().Pending(), 0u);
  }
}

TEST_F(DisplayWindowsTest, ClicksPressTheButtonUnderThePointer) {
  toolkit::EditDelWindw picker(217, 100, 250, 250, kInnerFrame, kSaveBackground, "Pick");
  picker.DrawWindow();
  // Each is 32 pixels right of a button's left edge: 237 + 32 = 269, 310 + 32 = 342, 383 + 32 =
  // 415.
  const int centres[] = {269, 342, 415};
  const int codes[] = {toolkit::kButtonNext, toolkit::kButtonPrev, toolkit::kButtonSelect};
  // One window is run three times without being drawn again, so GetButton has to give the answer
  // of the latest run, not of the first.
  for (int i = 0; i < 3; ++i) {
    // The gap between buttons and the button's own edge row take nothing.
    script().Click(306, 316).Click(centres[i], 300).Click(centres[i], 316);
    picker.RunWindow();
    EXPECT_EQ(picker.GetButton(), codes[i]);
    EXPECT_EQ(script().Pending(), 0u);
  }
}

TEST_F(DisplayWindowsTest, InformationWindowEndsWithOkEnterOrEscape) {
  struct Case {
    std::vector<std::uint16_t> keys;
    bool animated;
  };
  // Enter and Ctrl+O press the button, which redraws it. Escape ends the window without the
  // button, and here its character alone is enough, unlike in the browser.
  const Case cases[] = {
      {{input::kEnterKey}, true},
      {{platform::BiosCodeForCtrl('O')}, true},
      {{platform::BiosCodeForChar('o'), 0x320D, input::kEscapeKey}, false},
      {{0x001B}, false},
  };
  for (const Case& c : cases) {
    toolkit::DisplayWindw info(170, 100, 300, 200, kNoInnerFrame, kSaveBackground, "About");
    info.DrawWindow();
    for (std::uint16_t key : c.keys) {
      script().Key(key);
    }
    info.RunWindow();
    EXPECT_EQ(script().Pending(), 0u);
    EXPECT_EQ(platform::screen().TakeChanged(), c.animated) << std::hex << c.keys.back();
  }
  toolkit::DisplayWindw info(170, 100, 300, 200, kNoInnerFrame, kSaveBackground, "About");
  info.DrawWindow();
  // The first click is inside the window but off the button and must not end it. The second hits
  // the button's middle, 288 + 32 = 320 and 250 + 16 = 266.
  script().Click(300, 200).Click(320, 266);
  info.RunWindow();
  EXPECT_EQ(script().Pending(), 0u);
}

TEST_F(DisplayWindowsTest, TheScreenComesBackOnlyWhenItWasSaved) {
  // A pattern shows a part that was put back shifted or not at all, which a blank screen would
  // hide.
  testing_support::PaintPattern();
  const Frame before = Snapshot();
  {
    auto* browser =
        new toolkit::ShowAllWindw(217, 100, 236, 250, kInnerFrame, kSaveBackground, "View");
    browser->DrawWindow();
    script().Key(input::kEscapeKey);
    browser->RunWindow();
    // This window is deleted by hand while the picker below ends with its block. Both compares
    // wait until the window is gone.
    delete browser;
  }
  EXPECT_TRUE(RectMatches(0, 0, 639, 479, before));
  {
    toolkit::EditDelWindw picker(217, 100, 250, 250, kInnerFrame, kSaveBackground, "Pick");
    picker.DrawWindow();
    script().Ctrl('S');
    picker.RunWindow();
  }
  EXPECT_TRUE(RectMatches(0, 0, 639, 479, before));
  {
    toolkit::DisplayWindw read_me(0, 0, 300, 200, kInnerFrame, kNoSaveBackground, "Read Me");
    read_me.DrawWindow();
    script().Key(input::kEnterKey);
    read_me.RunWindow();
  }
  EXPECT_TRUE(ButtonAt(118, 150, "OK"));  // the window stays
  // The window covers columns 0 to 300, so the compare starts at 301 and checks that nothing to
  // its right was touched.
  EXPECT_TRUE(RectMatches(301, 0, 639, 479, before));
}

TEST_F(DisplayWindowsTest, NeverDrawnWindowsTouchNothing) {
  testing_support::PaintPattern();
  const Frame before = Snapshot();
  // Takes the change left by painting the pattern, so that the check below sees only what the
  // windows do.
  platform::screen().TakeChanged();
  { toolkit::EditDelWindw picker(217, 100, 250, 250, kInnerFrame, kSaveBackground, "Pick"); }
  delete new toolkit::ShowAllWindw(217, 100, 236, 250, kInnerFrame, kSaveBackground, "View");
  { toolkit::DisplayWindw info(170, 100, 300, 200, kNoInnerFrame, kSaveBackground, "About"); }
  // A window that drew itself and then put everything back would pass the pixel compare below, but
  // not this check.
  EXPECT_FALSE(platform::screen().TakeChanged());
  EXPECT_TRUE(RectMatches(0, 0, 639, 479, before));
}

}  // namespace
