// The message boxes: where their buttons stand, which keys and clicks answer, which keys
// are ignored, and that the screen under them comes back.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "input/event.h"
#include "platform/bios_keys.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/input_queue.h"
#include "support/pattern.h"
#include "support/scripted_test.h"
#include "support/text_check.h"
#include "toolkit/button_codes.h"
#include "toolkit/message_boxes.h"
#include "toolkit/toolkit_checks.h"

namespace {

using platform::BLACK;
using platform::DARKGRAY;
using platform::LIGHTGRAY;
using platform::WHITE;
using testing_support::CentredLeft;
using testing_support::TextIs;
using toolkit_checks::ButtonAt;
using toolkit_checks::EdgesAre;

// Drives the three message boxes through a scripted input source: a test builds a box, draws it,
// queues keys or clicks, and only then calls RunWindow, which reads that queue until something
// answers. The answer is read with GetButton afterwards, and Pending shows whether input was left
// over. Boxes are destroyed before the screen is compared, because destruction is what puts the
// background back.
class MessageBoxTest : public ScriptedTest {};

// The box is 230 wide and centred on x 320, so it runs from 205 to 435. The button is 64 wide, so
// it starts at 320 - 32 = 288, and its two 8-pixel letters start at 320 - 8 = 312, 12 rows below
// the button's top.
TEST_F(MessageBoxTest, ToggleJokeNoticeHasItsOkButtonCentredBelowTheText) {
  toolkit::OKWindw box("Toggle Joke", "Jokes are now", "On");
  box.DrawWindow();
  EXPECT_EQ(box.Left(), 205);
  EXPECT_EQ(box.Width(), 230);
  EXPECT_TRUE(EdgesAre(205, 164, 435, 314, WHITE, DARKGRAY));
  EXPECT_TRUE(TextIs(CentredLeft("Toggle Joke"), 191, "Toggle Joke", WHITE, DARKGRAY));
  EXPECT_TRUE(TextIs(CentredLeft("Jokes are now"), 220, "Jokes are now", BLACK, LIGHTGRAY));
  EXPECT_TRUE(TextIs(CentredLeft("On"), 235, "On", BLACK, LIGHTGRAY));
  EXPECT_TRUE(ButtonAt(288, 272, "OK"));
  EXPECT_TRUE(TextIs(312, 284, "OK", BLACK, LIGHTGRAY));
  SavePng("ok_windw");
}

// Both rows are centred on x 320. Two buttons span 250 to 390 with 12 pixels between them (314 to
// 326); three span 215 to 425 with gaps of 9 (279 to 288 and 352 to 361).
TEST_F(MessageBoxTest, QuestionsHaveTheirButtonsInARow) {
  {
    toolkit::YesNoWindw box("Quit", "Do you wish to", "save data?");
    box.DrawWindow();
    EXPECT_TRUE(ButtonAt(250, 272, "Yes"));
    EXPECT_TRUE(ButtonAt(326, 272, "No"));
    SavePng("yes_no_windw");
  }
  {
    toolkit::YesNoCanWindw box("Quit", "Do you wish to", "save data?");
    box.DrawWindow();
    EXPECT_TRUE(ButtonAt(215, 272, "Yes"));
    EXPECT_TRUE(ButtonAt(288, 272, "No"));
    EXPECT_TRUE(ButtonAt(361, 272, "Cancel"));
    SavePng("yes_no_can_windw");
  }
}

enum class Box { kOK, kYesNo, kYesNoCan };

// Hands the caller a box that is built but not yet drawn. The texts are short enough to keep the
// smallest size, so the button positions checked above hold here too, with one line of text or
// two.
std::unique_ptr<toolkit::CapTWindw> MakeBox(Box kind) {
  switch (kind) {
    case Box::kOK:
      return std::make_unique<toolkit::OKWindw>("Notice", "Something happened", "");
    case Box::kYesNo:
      return std::make_unique<toolkit::YesNoWindw>("Question", "Really?", "");
    case Box::kYesNoCan:
      return std::make_unique<toolkit::YesNoCanWindw>("Question", "Really?", "Sure?");
  }
  // Reached only with a value outside the enumeration, since the switch returns for its three
  // kinds.
  return nullptr;
}

const char* NameOf(Box kind) {
  switch (kind) {
    case Box::kOK:
      return "OKWindw";
    case Box::kYesNo:
      return "YesNoWindw";
    case Box::kYesNoCan:
      return "YesNoCanWindw";
  }
  return "";
}

TEST_F(MessageBoxTest, AnswersComeFromTheirKeysAndButtons) {
  struct Case {
    Box box;
    std::vector<std::uint16_t> keys;  // the last one answers, the others must be ignored
    int answer;
    bool animated;  // whether the answering key pressed a button visibly
  };
  const std::uint16_t enter = input::kEnterKey;
  const std::uint16_t escape = input::kEscapeKey;
  const std::uint16_t escape_character = 0x001B;  // character 27 with another scan code
  const std::uint16_t letter_y = platform::BiosCodeForChar('y');
  // Escape gives Cancel in all three boxes, but only YesNoCanWindw has a button to press for it,
  // so only there is the answer animated. That box also ignores the bare character 27, which the
  // other two accept as Cancel. Ctrl+C is ignored by YesNoWindw, which has no Cancel button, and
  // plain letters never answer.
  const Case cases[] = {
      {Box::kOK, {enter}, toolkit::kButtonOK, true},
      {Box::kOK, {platform::BiosCodeForCtrl('O')}, toolkit::kButtonOK, true},
      {Box::kOK, {platform::BiosCodeForChar('O'), 0x320D, escape}, toolkit::kButtonCancel, false},
      {Box::kOK, {escape_character}, toolkit::kButtonCancel, false},
      {Box::kYesNo, {enter, letter_y, platform::BiosCodeForCtrl('Y')}, toolkit::kButtonYes, true},
      {Box::kYesNo, {platform::BiosCodeForCtrl('N')}, toolkit::kButtonNo, true},
      {Box::kYesNo, {platform::BiosCodeForCtrl('C'), escape}, toolkit::kButtonCancel, false},
      {Box::kYesNo, {escape_character}, toolkit::kButtonCancel, false},
      {Box::kYesNoCan,
       {enter, letter_y, platform::BiosCodeForCtrl('Y')},
       toolkit::kButtonYes,
       true},
      {Box::kYesNoCan, {platform::BiosCodeForCtrl('N')}, toolkit::kButtonNo, true},
      {Box::kYesNoCan, {escape_character, escape}, toolkit::kButtonCancel, true},
      {Box::kYesNoCan, {platform::BiosCodeForCtrl('C')}, toolkit::kButtonCancel, true},
  };
  for (const Case& c : cases) {
    // A blank screen keeps one case's drawing out of the next.
    platform::cleardevice();
    std::unique_ptr<toolkit::CapTWindw> box = MakeBox(c.box);
    box->DrawWindow();
    // The keys are queued before the box runs, so it finds them in this order without further
    // help.
    for (std::uint16_t key : c.keys) {
      script().Key(key);
    }
    // Built after DrawWindow, so the screen it takes at the first wait already holds the finished
    // box.
    toolkit_checks::IgnoredKeysDrawNothing ignored(NameOf(c.box));
    box->RunWindow();
    EXPECT_EQ(box->GetButton(), c.answer)
        << NameOf(c.box) << " last key 0x" << std::hex << c.keys.back();
    // A box that answered too early would leave the later keys in the queue.
    EXPECT_EQ(script().Pending(), 0u) << NameOf(c.box);
    // The script backend takes the changes at each wait: only a pressed button drew since.
    EXPECT_EQ(platform::screen().TakeChanged(), c.animated)
        << NameOf(c.box) << " last key 0x" << std::hex << c.keys.back();
  }
}

TEST_F(MessageBoxTest, ClicksOnButtonsAnswerAndClicksElsewhereAreIgnored) {
  struct Case {
    Box box;
    int x, y;
    int answer;
  };
  // The points are the middles of the buttons: left edge plus 32 and top 272 plus 16. For Yes in
  // the two-button box that is 250 + 32 = 282 and 288.
  const Case cases[] = {
      {Box::kOK, 320, 288, toolkit::kButtonOK},
      {Box::kYesNo, 282, 288, toolkit::kButtonYes},
      {Box::kYesNo, 358, 288, toolkit::kButtonNo},
      {Box::kYesNoCan, 247, 288, toolkit::kButtonYes},
      {Box::kYesNoCan, 320, 288, toolkit::kButtonNo},
      {Box::kYesNoCan, 393, 288, toolkit::kButtonCancel},
  };
  for (const Case& c : cases) {
    std::unique_ptr<toolkit::CapTWindw> box = MakeBox(c.box);
    box->DrawWindow();
    // A click on the panel, one on the screen beside it and one on the gap, then the button.
    script().Click(320, 230).Click(20, 20).Click(320, 271).Click(c.x, c.y);
    // Row 271 is the last one above the buttons, so the third click misses by a single pixel. Had
    // any of the three answered, the wrong button or a pending click would show it.
    box->RunWindow();
    EXPECT_EQ(box->GetButton(), c.answer) << NameOf(c.box) << " at " << c.x;
    EXPECT_EQ(script().Pending(), 0u);
  }
}

// Two clicks queued together while the program was busy: the first misses, the second
// answers, without any further input.
TEST_F(MessageBoxTest, ClicksThatArriveTogetherAreAllSeen) {
  toolkit::OKWindw box("Notice", "Something happened", "");
  box.DrawWindow();
  // The clicks go straight into the platform's queue as a press (1) and a release (0), bypassing
  // the script, so both are waiting before RunWindow starts.
  for (const auto& [x, y] : {std::pair{20, 20}, std::pair{320, 288}}) {
    platform::PushPointerButtons(x, y, 1);
    platform::PushPointerButtons(x, y, 0);
  }
  box.RunWindow();
  EXPECT_EQ(box.GetButton(), toolkit::kButtonOK);
}

TEST_F(MessageBoxTest, EachBoxPutsBackTheScreenUnderIt) {
  // A pattern, unlike a plain background, shows a pixel that was put back in the wrong place.
  testing_support::PaintPattern();
  const Frame before = Snapshot();
  for (Box kind : {Box::kOK, Box::kYesNo, Box::kYesNoCan}) {
    {
      std::unique_ptr<toolkit::CapTWindw> box = MakeBox(kind);
      box->DrawWindow();
      // Escape serves here because it ends all three kinds of box with the same answer.
      script().Key(input::kEscapeKey);
      box->RunWindow();
      EXPECT_EQ(box->GetButton(), toolkit::kButtonCancel);
    }
    // Compared after the inner scope has destroyed the box. The same snapshot serves the next
    // kind, as the screen should be back to the pattern by then.
    EXPECT_TRUE(RectMatches(0, 0, 639, 479, before)) << NameOf(kind);
  }
}

}  // namespace
