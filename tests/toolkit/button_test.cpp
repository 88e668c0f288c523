// Buttons: the face with its underlined hotkey letter, which keys press it, the strict
// mouse hit test and the pressed look that lasts while the mouse button is held.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "input/event.h"
#include "input/mouse.h"
#include "platform/bios_keys.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/input_queue.h"
#include "platform/mouse_driver.h"
#include "support/scripted_test.h"
#include "support/text_check.h"
#include "support/wait_watcher.h"
#include "toolkit/button.h"
#include "toolkit/toolkit_checks.h"

namespace {

using platform::BLACK;
using platform::DARKGRAY;
using platform::LIGHTGRAY;
using platform::WHITE;
using testing_support::CentredLeft;
using testing_support::TextIs;
using toolkit_checks::EdgesAre;

class ButtonTest : public ScriptedTest {};

input::EventMsg KeyEventOf(std::uint16_t key) {
  input::EventMsg e;
  e.kind = 2;
  e.x = -1;
  e.y = -1;
  e.key = key;
  return e;
}

TEST_F(ButtonTest, OkFaceHasItsLetterUnderlined) {
  toolkit::Button button(100, 200, "^OK", 64);
  button.DrawWindow();

  EXPECT_TRUE(EdgesAre(100, 200, 164, 232, WHITE, DARKGRAY));
  EXPECT_TRUE(TextIs(124, 212, "OK", BLACK, LIGHTGRAY));
  EXPECT_TRUE(RectIs(124, 220, 130, 220, BLACK));
  EXPECT_EQ(Pixel(123, 220), LIGHTGRAY);
  EXPECT_EQ(Pixel(131, 220), LIGHTGRAY);
  EXPECT_TRUE(RectIs(102, 202, 162, 211, LIGHTGRAY));
  EXPECT_TRUE(RectIs(102, 221, 162, 230, LIGHTGRAY));
  SavePng("button_ok");
}

TEST_F(ButtonTest, TheMarkIsTakenOutAndItsLetterUnderlined) {
  struct Case {
    const char* caption;
    const char* shown;
    int underlined;  // index of the underlined letter, -1 for none
  };
  const Case cases[] = {
      {"^Cancel", "Cancel", 0},
      {"^E.R.A.", "E.R.A.", 0},
      {"^A 3.5 HD", "A 3.5 HD", 0},
      {"Field ^T", "Field T", 6},
      {"Quit", "Quit", -1},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRS", -1},  // cut to 19 characters
  };
  for (const Case& c : cases) {
    platform::cleardevice();
    toolkit::Button button(20, 40, c.caption, 200);
    button.DrawWindow();
    const int length = static_cast<int>(std::string(c.shown).size());
    const int text_left = CentredLeft(c.shown, 120);
    EXPECT_TRUE(TextIs(text_left, 52, c.shown, BLACK, LIGHTGRAY)) << c.caption;
    for (int i = 0; i < length; ++i) {
      const int colour = i == c.underlined ? BLACK : LIGHTGRAY;
      EXPECT_TRUE(RectIs(text_left + 8 * i, 60, text_left + 8 * i + 6, 60, colour))
          << c.caption << " letter " << i;
      EXPECT_EQ(Pixel(text_left + 8 * i + 7, 60), LIGHTGRAY) << c.caption;
    }
  }
}

TEST_F(ButtonTest, KeysPressOnlyAsWholeCodes) {
  struct Case {
    const char* caption;
    std::uint16_t key;
    int pressed;
  };
  const Case cases[] = {
      {"^OK", input::kEnterKey, 1},
      {"^OK", 0x180F, 1},  // Ctrl+O
      {"^OK", platform::BiosCodeForChar('O'), 0},
      {"^OK", platform::BiosCodeForChar('o'), 0},
      {"^OK", 0x320D, 0},  // Ctrl+M has Enter's character, not its code
      {"^OK", input::kEscapeKey, 0},
      {"^Cancel", input::kEscapeKey, 1},
      {"^Cancel", 0x2E03, 1},  // Ctrl+C
      {"^Cancel", 0x001B, 0},  // Escape's character with another scan code
      {"^Cancel", input::kEnterKey, 0},
      {"Cancel", input::kEscapeKey, 1},  // the text decides, with or without a mark
      {"^Okay", input::kEnterKey, 0},
      {"^ok", input::kEnterKey, 0},
      {"^No", 0x310E, 1},  // Ctrl+N
      {"^No", input::kEnterKey, 0},
      {"^A 3.5 HD", 0x1E01, 1},  // Ctrl+A
      {"Quit", 0x1011, 0},       // no mark, no hotkey
  };
  for (const Case& c : cases) {
    toolkit::Button button(100, 100, c.caption, 64);
    button.DrawWindow();
    EXPECT_EQ(button.Clicked(KeyEventOf(c.key)), c.pressed)
        << c.caption << " with key 0x" << std::hex << c.key;
  }
}

TEST_F(ButtonTest, AButtonNotYetDrawnIgnoresItsKeys) {
  toolkit::Button button(100, 100, "^OK", 64);
  platform::screen().TakeChanged();
  EXPECT_EQ(button.Clicked(KeyEventOf(0x180F)), 0);
  EXPECT_EQ(button.Clicked(KeyEventOf(input::kEnterKey)), 0);
  EXPECT_FALSE(platform::screen().TakeChanged());
  button.DrawWindow();
  EXPECT_EQ(button.Clicked(KeyEventOf(0x180F)), 1);
}

TEST_F(ButtonTest, OnlyClicksStrictlyInsideTheFramePress) {
  toolkit::Button button(100, 200, "^OK", 64);  // frame (100, 200)-(164, 232)
  button.DrawWindow();
  struct Case {
    int x, y, pressed;
  };
  const Case cases[] = {
      {100, 216, 0}, {101, 216, 1}, {164, 216, 0}, {163, 216, 1}, {130, 200, 0},
      {130, 201, 1}, {130, 232, 0}, {130, 231, 1}, {99, 216, 0},  {130, 240, 0},
  };
  for (const Case& c : cases) {
    script().Click(c.x, c.y);
    input::EventMsg event;
    input::GetEvent(event);
    ASSERT_EQ(event.kind, 1);
    EXPECT_EQ(button.Clicked(event), c.pressed) << "click at (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(ButtonTest, PressedLookLastsWhileTheMouseButtonIsHeld) {
  toolkit::Button button(100, 200, "^OK", 64);
  button.DrawWindow();
  input::mouse.ShowMouse();

  std::vector<std::uint8_t> held_frame;
  bool pointer_shown_while_held = true;
  testing_support::WaitWatcher observer([&] {
    if (input::mouse.GetButton() != 0 && held_frame.empty()) {
      held_frame = Snapshot();
      pointer_shown_while_held = platform::mouse_driver().PointerVisible();
      // Only while held: the face moved one pixel right and down, the edges swapped.
      EXPECT_TRUE(EdgesAre(100, 200, 164, 232, DARKGRAY, WHITE));
      EXPECT_TRUE(TextIs(125, 213, "OK", BLACK, LIGHTGRAY));
      EXPECT_TRUE(RectIs(125, 221, 131, 221, BLACK));
      SavePng("button_ok_pressed", false);
    }
  });

  // Pressed on the button, dragged away, released elsewhere: it still counts.
  script().Press(130, 216).Move(400, 400).Release(400, 400);
  input::EventMsg event;
  input::GetEvent(event);
  EXPECT_EQ(button.Clicked(event), 1);

  EXPECT_FALSE(held_frame.empty()) << "the program never waited with the button held";
  EXPECT_FALSE(pointer_shown_while_held);
  EXPECT_TRUE(platform::mouse_driver().PointerVisible());
  EXPECT_EQ(script().Pending(), 0u);
  // Raised again, exactly as first drawn.
  EXPECT_TRUE(EdgesAre(100, 200, 164, 232, WHITE, DARKGRAY));
  EXPECT_TRUE(TextIs(124, 212, "OK", BLACK, LIGHTGRAY));
  EXPECT_TRUE(RectIs(124, 220, 130, 220, BLACK));
  EXPECT_TRUE(RectIs(102, 221, 162, 230, LIGHTGRAY));
}

TEST_F(ButtonTest, APressDraggedOntoTheButtonPressesIt) {
  toolkit::Button button(100, 200, "^OK", 64);
  button.DrawWindow();
  script().Press(50, 50).Move(130, 216).Release(130, 216);
  input::EventMsg event;
  input::GetEvent(event);
  EXPECT_EQ(button.Clicked(event), 0);
  input::GetEvent(event);
  EXPECT_EQ(button.Clicked(event), 1);
}

// A program busy drawing meets the whole drag at once: the press, the move onto the
// button and the release are queued together, and the held pointer on the button is
// still seen before the release.
TEST_F(ButtonTest, ADragThatArrivesAllAtOnceStillPressesTheButton) {
  toolkit::Button button(100, 200, "^OK", 64);
  button.DrawWindow();
  platform::PushPointerButtons(50, 50, 1);
  platform::PushPointerMove(130, 216);
  platform::PushPointerButtons(130, 216, 0);
  input::EventMsg event;
  input::GetEvent(event);
  EXPECT_EQ(button.Clicked(event), 0);
  input::GetEvent(event);
  EXPECT_EQ(event.kind, 1);
  EXPECT_EQ(event.x, 130);
  EXPECT_EQ(button.Clicked(event), 1);
  EXPECT_FALSE(platform::mouse_driver().HasPendingEvents());
}

}  // namespace
