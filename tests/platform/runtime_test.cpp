// The run-time helpers: the random generator's exact sequence, random(n) over it, and
// abort's abrupt end.
#include "platform/runtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/context.h"
#include "support/fresh_context.h"

namespace {

// Each test starts as a run does, with the generator at its first seed.
class RuntimeRand : public ::testing::Test {
 protected:
  // Back to the first seed within a test, as another run would start.
  static void StartAgain() { platform::context().random_seed = platform::kInitialRandomSeed; }

 private:
  FreshContext context_;
};

TEST_F(RuntimeRand, FollowsTheLinearCongruentialFormulaFromSeedOne) {
  std::uint32_t seed = 1;
  for (int i = 0; i < 1000; ++i) {
    seed = seed * 0x015A4E35u + 1u;
    ASSERT_EQ(platform::rand(), static_cast<int>((seed >> 16) & 0x7FFF)) << "call " << i;
  }
}

TEST_F(RuntimeRand, StartsWithTheClassicRunTimeSequence) {
  const int expected[] = {346, 130, 10982, 1090, 11656};
  for (int value : expected) {
    EXPECT_EQ(platform::rand(), value);
  }
  StartAgain();
  EXPECT_EQ(platform::rand(), 346);
}

TEST_F(RuntimeRand, StaysWithinFifteenBits) {
  for (int i = 0; i < 100000; ++i) {
    const int value = platform::rand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 0x7FFF);
  }
}

TEST_F(RuntimeRand, RandomIsTheGeneratorScaledToTheRange) {
  std::vector<int> draws;
  for (int i = 0; i < 2000; ++i) {
    draws.push_back(platform::rand());
  }
  for (const int n : {2, 3, 10, 100}) {
    StartAgain();
    for (const int draw : draws) {
      ASSERT_EQ(platform::random(n), draw * n / 32768) << "n " << n << ", rand() " << draw;
    }
  }
  StartAgain();
  int ones = 0;
  for (const int draw : draws) {
    const int coin = platform::random(2);
    ASSERT_EQ(coin == 1, draw >= 16384) << "rand() " << draw;
    ones += coin;
  }
  EXPECT_GT(ones, 0);
  EXPECT_LT(ones, static_cast<int>(draws.size()));
}

void AbortAfterRegisteringCleanUp() {
  std::atexit([] { std::fputs("clean-up ran\n", stderr); });
  platform::abort();
}

TEST(RuntimeAbortDeathTest, SaysAbnormalTerminationAndEndsWithStatusThreeSkippingCleanUp) {
  EXPECT_EXIT(AbortAfterRegisteringCleanUp(), ::testing::ExitedWithCode(3),
              "^Abnormal program termination\n$");
}

}  // namespace
