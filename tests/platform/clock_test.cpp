// sleep and delay on the script backend: the virtual clock moves to the deadline at once,
// no input is taken on the way, and a changed screen is presented.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/framebuffer.h"
#include "platform/input_queue.h"
#include "support/scripted_test.h"

namespace {

class ClockTest : public ScriptedTest {};

TEST_F(ClockTest, SleepAndDelayAdvanceTheVirtualClockWithoutTakingInput) {
  script().Text("q");
  const std::uint64_t start = script().NowMs();
  platform::sleep(3);
  EXPECT_EQ(script().NowMs(), start + 3000);
  platform::delay(250);
  EXPECT_EQ(script().NowMs(), start + 3250);
  platform::delay(0);
  EXPECT_EQ(script().NowMs(), start + 3250);
  EXPECT_EQ(script().Pending(), 1u);
  EXPECT_FALSE(platform::PeekKey().has_value());
}

TEST_F(ClockTest, WaitingPresentsOnlyAChangedScreen) {
  platform::delay(1);  // presents what initgraph drew
  const int before = script().presents();
  platform::delay(10);
  EXPECT_EQ(script().presents(), before);
  platform::screen().Set(3, 4, 15);
  platform::delay(10);
  EXPECT_EQ(script().presents(), before + 1);
}

}  // namespace
