// The text-entry windows: the entry field, what typing and Backspace show, the characters
// that are refused, and how each window ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "input/event.h"
#include "platform/bios_keys.h"
#include "platform/graphics.h"
#include "support/pattern.h"
#include "support/scripted_test.h"
#include "support/text_check.h"
#include "toolkit/button_codes.h"
#include "toolkit/input_windw.h"
#include "toolkit/toolkit_checks.h"

namespace {

using platform::BLACK;
using platform::WHITE;
using testing_support::TextIs;
using toolkit_checks::ButtonAt;

// A 230-wide window at (205, 164): the field runs from (220, 249) to (420, 263), the text
// starts at (220, 252) and 25 characters are visible.
constexpr int kFieldLeft = 220;
constexpr int kFieldTop = 249;
constexpr int kFieldRight = 420;
constexpr int kFieldBottom = 263;
// Glyphs are 8 rows tall, so text fills rows 252 to 259 and leaves black margins at 249 to 251 and
// 260 to 263. Across, 25 characters of 8 columns end at column 419, one short of the field's
// inclusive right edge.
constexpr int kTextTop = 252;

// A test that runs a window queues its input with script() first, ending with something that
// closes the window, then calls RunWindow(). The field must be checked while the window object is
// still in scope, because the screen underneath is back once it is destroyed.
class InputWindwTest : public ScriptedTest {
 protected:
  // Whether the field shows exactly `shown` from its left edge, black everywhere else.
  static ::testing::AssertionResult FieldShows(const std::string& shown) {
    // First column after the text: "ac" gives 220 + 16 = 236, an empty string gives 220 so the
    // whole field must be black, and 25 characters give 420, leaving a single column to check.
    // Longer strings would pass the field's edge, so callers give only the visible part.
    const int text_right = kFieldLeft + 8 * static_cast<int>(shown.size());
    if (auto text = TextIs(kFieldLeft, kTextTop, shown.c_str(), WHITE, BLACK); !text) {
      return text;
    }
    if (auto rest = RectIs(text_right, kFieldTop, kFieldRight, kFieldBottom, BLACK); !rest) {
      return rest;
    }
    // The text check covers only the glyph rows, so the strips above and below the characters are
    // checked separately.
    if (auto above = RectIs(kFieldLeft, kFieldTop, kFieldRight, kTextTop - 1, BLACK); !above) {
      return above;
    }
    return RectIs(kFieldLeft, kTextTop + 8, kFieldRight, kFieldBottom, BLACK);
  }

  static std::string Entry(const toolkit::InputWindw& window) {
    char text[toolkit::kInputTextSize];
    // Filling the buffer first means an empty entry compares equal to "" only if GetInput() really
    // writes the terminator.
    std::memset(text, 'X', sizeof text);
    window.GetInput(text);
    return text;
  }
  static std::string Entry(const toolkit::ItemWindw& window) {
    char text[toolkit::kInputTextSize];
    std::memset(text, 'X', sizeof text);
    window.GetInput(text);
    return text;
  }
};

// One letter more than the field can show, so typing it scrolls the field by exactly one
// character.
const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";

TEST_F(InputWindwTest, InputWindowHasAnEmptyBlackFieldAndTwoButtons) {
  toolkit::InputWindw window("Add Program", "Program Name:", "Example: Windows");
  window.DrawWindow();
  EXPECT_EQ(window.Width(), 230);
  EXPECT_TRUE(RectIs(kFieldLeft, kFieldTop, kFieldRight, kFieldBottom, BLACK));
  // The gray columns at 219 and 421 pin down the field's width: a black fill one column too wide
  // would pass the check above but fail here.
  EXPECT_TRUE(RectIs(kFieldLeft - 1, kFieldTop, kFieldLeft - 1, kFieldBottom, platform::LIGHTGRAY));
  EXPECT_TRUE(
      RectIs(kFieldRight + 1, kFieldTop, kFieldRight + 1, kFieldBottom, platform::LIGHTGRAY));
  EXPECT_TRUE(ButtonAt(250, 272, "OK"));
  EXPECT_TRUE(ButtonAt(326, 272, "Cancel"));
  EXPECT_EQ(Entry(window), "");
  SavePng("input_windw_empty");
}

TEST_F(InputWindwTest, TheFieldShowsTheLastTwentyFiveCharacters) {
  toolkit::InputWindw window("Add Program", "Program Name:", "Example: Windows");
  window.DrawWindow();
  script().Text(kAlphabet).Key(input::kEnterKey);
  window.RunWindow();
  EXPECT_EQ(window.GetButton(), toolkit::kButtonOK);
  EXPECT_EQ(Entry(window), kAlphabet);
  EXPECT_TRUE(FieldShows(kAlphabet.substr(1)));
  SavePng("input_windw_scrolled");
}

TEST_F(InputWindwTest, TheEntryStopsAtEightyCharacters) {
  std::string typed;
  // One character over the limit. The kept entry is indexes 0 to 79, so the field shows 55 to 79,
  // from 'D' to 'B'; the refused last character is a 'C', which would show if it replaced the one
  // before it.
  for (int i = 0; i < 81; ++i) {
    typed += static_cast<char>('A' + i % 26);
  }
  toolkit::InputWindw window("Add Program", "Program Name:", "");
  window.DrawWindow();
  script().Text(typed).Key(input::kEnterKey);
  window.RunWindow();
  EXPECT_EQ(Entry(window), typed.substr(0, 80));
  EXPECT_TRUE(FieldShows(typed.substr(55, 25)));
}

TEST_F(InputWindwTest, BackspaceAndCtrlHEraseTheLastCharacter) {
  struct Case {
    std::string typed;
    int erased;
    std::string shown;
  };
  // The last two cases cover scrolling back: 27 characters less one still overflow, so the field
  // starts at 'b', while 26 less one fit again and it starts at 'a'.
  const Case cases[] = {
      {"abc", 2, "a"},
      {"ab", 4, ""},  // Backspace on an empty entry does nothing
      {kAlphabet + "X", 1, kAlphabet.substr(1)},
      {kAlphabet, 1, kAlphabet.substr(0, 25)},
  };
  for (const Case& c : cases) {
    toolkit::InputWindw window("Add Program", "Program Name:", "");
    window.DrawWindow();
    script().Text(c.typed);
    for (int i = 0; i < c.erased; ++i) {
      // Alternates the two keys, starting with Backspace, so only cases that erase at least twice
      // try Ctrl+H.
      script().Key(i % 2 == 0 ? platform::kBackspaceKey : platform::BiosCodeForCtrl('H'));
    }
    script().Key(input::kEnterKey);
    window.RunWindow();
    // The minimum keeps the unsigned subtraction from wrapping: for "ab" with 4 erasures it gives
    // 2 - 2 = 0, where 2 - 4 would become a huge length and substr would return "ab".
    const std::string expected = c.typed.substr(
        0, c.typed.size() - std::min(static_cast<std::size_t>(c.erased), c.typed.size()));
    EXPECT_EQ(Entry(window), expected) << c.typed;
    EXPECT_TRUE(FieldShows(c.shown)) << c.typed;
  }
}

// Printable ASCII and the code page's letters and symbols are typed and shown in the font;
// the control codes, DEL and the no-break space are not.
TEST_F(InputWindwTest, OnlyPrintableCharactersAreTyped) {
  toolkit::InputWindw window("Add Program", "Program Name:", "");
  window.DrawWindow();
  const std::uint16_t refused[] = {
      0x00FF,  // the no-break space
      platform::kTabKey,
      0x1C0A,
      0x2004,  // Tab, Ctrl+Enter's line feed, Ctrl+D
      0x320D,  // Ctrl+M: Enter's character, not its code
      0x537F,  // DEL
  };
  // Typed ahead of the refused keys so that one acting as an erase would show up; one that closed
  // the window would leave the entry at "a".
  script().Text("a");
  for (std::uint16_t key : refused) {
    script().Key(key);
  }
  // Ç and Θ by their codes, é, ½ and ■ as typed text.
  script().Key(0x0080).Key(0x00E9).Text("é½■~ z").Key(input::kEnterKey);
  window.RunWindow();
  EXPECT_EQ(window.GetButton(), toolkit::kButtonOK);
  // One code page byte per character, matching one 8-column cell each. A hex escape runs on
  // through following hex digits, so what comes after \xFE must not be one; '~' ends it.
  const std::string typed = "a\x80\xE9\x82\xAB\xFE~ z";
  EXPECT_EQ(Entry(window), typed);
  EXPECT_TRUE(FieldShows(typed));
}

TEST_F(InputWindwTest, CancelAndItsKeysKeepTheText) {
  // Cancelling does not clear the entry, so GetButton(), not an empty text, tells a cancelled
  // window from an accepted one.
  for (std::uint16_t key : {input::kEscapeKey, platform::BiosCodeForCtrl('C')}) {
    toolkit::InputWindw window("Add Program", "Program Name:", "");
    window.DrawWindow();
    script().Text("abc").Key(key);
    window.RunWindow();
    EXPECT_EQ(window.GetButton(), toolkit::kButtonCancel);
    EXPECT_EQ(Entry(window), "abc");
  }
}

TEST_F(InputWindwTest, ButtonsAnswerToClicksAndCtrlO) {
  {
    toolkit::InputWindw window("Add Program", "Program Name:", "");
    window.DrawWindow();
    // The first click lies above the field and the buttons and must leave the window running; the
    // second is 32 columns into the 64-wide Cancel button at x 326.
    script().Text("x").Click(320, 230).Click(358, 288);
    window.RunWindow();
    EXPECT_EQ(window.GetButton(), toolkit::kButtonCancel);
    EXPECT_EQ(Entry(window), "x");
  }
  {
    toolkit::InputWindw window("Add Program", "Program Name:", "");
    window.DrawWindow();
    script().Text("y").Ctrl('O');
    window.RunWindow();
    EXPECT_EQ(window.GetButton(), toolkit::kButtonOK);
    EXPECT_EQ(Entry(window), "y");
  }
}

TEST_F(InputWindwTest, ItemWindowEndsOnlyWithEnterCharacter) {
  toolkit::ItemWindw window("New Record", "Program Name:", "");
  window.DrawWindow();
  EXPECT_TRUE(RectIs(kFieldLeft, kFieldTop, kFieldRight, kFieldBottom, BLACK));
  // Escape and clicks are ignored; Ctrl+H erases; Ctrl+M (character 13) ends it.
  script()
      .Text("ab")
      .Key(input::kEscapeKey)
      .Click(320, 288)
      .Key(platform::BiosCodeForCtrl('H'))
      .Text("c")
      .Key(0x320D);
  window.RunWindow();
  // Nothing left in the script shows that Escape and the click did not end the window early. The
  // entry goes "ab", "a", "ac".
  EXPECT_EQ(script().Pending(), 0u);
  EXPECT_EQ(Entry(window), "ac");
  EXPECT_TRUE(FieldShows("ac"));
  SavePng("item_windw");
}

TEST_F(InputWindwTest, BothWindowsPutBackTheScreen) {
  // A varied background makes pixels that are not put back, or put back in the wrong place, stand
  // out.
  testing_support::PaintPattern();
  const Frame before = Snapshot();
  {
    toolkit::InputWindw window("Add Program", "Program Name:", "");
    window.DrawWindow();
    script().Text("abc").Key(input::kEnterKey);
    window.RunWindow();
  }
  EXPECT_TRUE(RectMatches(0, 0, 639, 479, before));
  {
    toolkit::ItemWindw window("New Record", "Program Name:", "");
    window.DrawWindow();
    script().Text("abc").Key(input::kEnterKey);
    window.RunWindow();
  }
  // Compared with the same snapshot as the first window, so this relies on that one having
  // restored the screen.
  EXPECT_TRUE(RectMatches(0, 0, 639, 479, before));
}

}  // namespace
