// The Mouse over the driver: the hide counter, the range, ButtonUp, and doing nothing at
// all without a driver.
#include "input/mouse.h"

#include <gtest/gtest.h>

#include "input/event.h"
#include "platform/input_queue.h"
#include "platform/mouse_driver.h"
#include "support/scripted_test.h"

namespace {

using input::mouse;

bool PointerVisible() {
  return platform::mouse_driver().PointerVisible();
}

class MouseTest : public ScriptedTest {};

TEST_F(MouseTest, ResetLeavesThePointerHiddenAndCentred) {
  EXPECT_NE(mouse.GotMouse(), 0);
  EXPECT_FALSE(PointerVisible());
  EXPECT_EQ(platform::mouse_driver().x(), 320);
  EXPECT_EQ(platform::mouse_driver().y(), 240);
}

TEST_F(MouseTest, HidesNestAndShowNeverRaisesTheCounterAboveVisible) {
  mouse.ShowMouse();
  EXPECT_TRUE(PointerVisible());
  mouse.ShowMouse();  // already visible: this one must not be banked
  mouse.HideMouse();
  EXPECT_FALSE(PointerVisible());
  mouse.ShowMouse();
  EXPECT_TRUE(PointerVisible());

  for (int depth = 1; depth <= 3; ++depth) {
    for (int i = 0; i < depth; ++i) {
      mouse.HideMouse();
    }
    for (int i = 0; i < depth; ++i) {
      EXPECT_FALSE(PointerVisible()) << depth << " hides, " << i << " shows";
      mouse.ShowMouse();
    }
    EXPECT_TRUE(PointerVisible()) << depth << " hides and as many shows";
  }
}

TEST_F(MouseTest, AHiddenPointerGuardHidesForItsScopeAndNests) {
  mouse.ShowMouse();
  {
    const input::ScopedHiddenPointer hidden;
    EXPECT_FALSE(PointerVisible());
    {
      const input::ScopedHiddenPointer nested;
      EXPECT_FALSE(PointerVisible());
    }
    EXPECT_FALSE(PointerVisible()) << "the outer guard still hides it";
  }
  EXPECT_TRUE(PointerVisible());

  mouse.HideMouse();  // hidden on purpose before the guard: it stays hidden after it
  { const input::ScopedHiddenPointer hidden; }
  EXPECT_FALSE(PointerVisible());
}

TEST_F(MouseTest, PositionsAreClampedToTheLimits) {
  mouse.SetLimits(0, 629, 0, 469);
  script().Press(639, 479).Release(-20, -5).Move(300, 200);
  input::EventMsg e;
  input::GetEvent(e);
  EXPECT_EQ(e.x, 629);
  EXPECT_EQ(e.y, 469);
  mouse.ButtonUp();
  int x = 0, y = 0;
  mouse.GetXY(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(MouseTest, NarrowingTheLimitsMovesThePointerInside) {
  mouse.SetLimits(400, 500, 300, 350);  // the reset pointer at (320, 240) is outside
  EXPECT_EQ(platform::mouse_driver().x(), 400);
  EXPECT_EQ(platform::mouse_driver().y(), 300);
}

TEST_F(MouseTest, ButtonUpWaitsThroughMovesUntilTheRelease) {
  script().Press(5, 5).Move(6, 6).Move(7, 8).Release(9, 9).Text("z");
  input::EventMsg e;
  input::GetEvent(e);
  ASSERT_EQ(e.kind, 1);
  mouse.ButtonUp();
  EXPECT_EQ(mouse.GetButton(), 0);
  int x = 0, y = 0;
  mouse.GetXY(x, y);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 9);
  EXPECT_EQ(script().Pending(), 1u);  // the key after the release was not needed
}

// All of it queued at once: the release comes after a key typed during the hold, and a
// click after that key. ButtonUp takes the release without waiting and leaves the key, and
// the click behind it, for later.
TEST_F(MouseTest, ButtonUpTakesTheReleaseBehindAKeyTypedDuringTheHold) {
  platform::PushPointerButtons(5, 5, 1);
  platform::PushKey(0x2C7A);
  platform::PushPointerButtons(9, 9, 0);
  platform::PushPointerButtons(70, 80, 1);
  input::EventMsg e;
  input::GetEvent(e);
  ASSERT_EQ(e.kind, 1);
  mouse.ButtonUp();  // an empty script would throw if it waited
  EXPECT_EQ(mouse.GetButton(), 0);
  EXPECT_EQ(platform::mouse_driver().x(), 9);
  EXPECT_EQ(platform::PeekKey(), std::optional<std::uint16_t>(0x2C7A));
  EXPECT_FALSE(platform::mouse_driver().HasPendingEvents()) << "the click waits behind the key";
}

TEST_F(MouseTest, ButtonUpAfterAKeyEventReturnsAtOnce) {
  script().Key(input::kEnterKey);
  input::EventMsg e;
  input::GetEvent(e);
  ASSERT_EQ(e.kind, 2);
  mouse.ButtonUp();  // an empty script would throw if it waited
  SUCCEED();
}

TEST_F(MouseTest, ButtonUpAfterAClickNeedsNoFurtherInput) {
  script().Click(50, 60);
  input::EventMsg e;
  input::GetEvent(e);
  ASSERT_EQ(e.kind, 1);
  mouse.ButtonUp();
  EXPECT_EQ(mouse.GetButton(), 0);
}

TEST_F(MouseTest, WithoutADriverEveryOperationDoesNothing) {
  platform::mouse_driver().set_present(false);
  mouse = input::Mouse{};  // a run that starts without a driver
  EXPECT_EQ(mouse.GotMouse(), 0);

  mouse.ShowMouse();
  EXPECT_FALSE(PointerVisible());
  mouse.SetLimits(10, 20, 10, 20);
  EXPECT_EQ(platform::mouse_driver().x(), 320);
  platform::PushPointerButtons(15, 15, 1);
  EXPECT_EQ(mouse.Event(), 0);
  mouse.ButtonUp();
  int x = -7, y = -7;
  mouse.GetXY(x, y);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -7);
}

}  // namespace
