// Whole runs on the script backend, from the options file and the command line to the end
// of the run: which of the title screen, the Create button and the farewell face appear.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "menus/startup.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "support/case_name.h"
#include "support/scripted_test.h"
#include "support/store_files.h"
#include "support/text_check.h"
#include "support/wait_watcher.h"

namespace {

using testing_support::TempFolder;
using testing_support::WriteFileBytes;

constexpr unsigned kTitleMs = 3000;
constexpr unsigned kFarewellWindowMs = 2000;
constexpr unsigned kFaceMs = 2000 + 99 * 40;

class RunTest : public ScriptedTest {
 protected:
  // Runs the program with these arguments; the script quits without saving.
  int Run(std::vector<std::string> arguments) {
    script().Ctrl('Q').Ctrl('N');
    std::vector<char*> argv = {program_name_.data()};
    for (std::string& argument : arguments) {
      argv.push_back(argument.data());
    }
    return menus::ZandrelMain(static_cast<int>(argv.size()), argv.data());
  }

  TempFolder folder_;
  std::string program_name_ = "zandrel";
};

struct ConfigCase {
  const char* name;
  std::string file;  // empty: no database.cfg
  std::vector<std::string> arguments;
  unsigned expected_ms;
};

void PrintTo(const ConfigCase& c, std::ostream* out) {
  *out << c.name;
}

class ConfigTest : public RunTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(ConfigTest, ShowsTheTitleAndTheFaceAsTheOptionsSay) {
  const ConfigCase& c = GetParam();
  if (!c.file.empty()) {
    WriteFileBytes("database.cfg", c.file);
  }
  EXPECT_EQ(Run(c.arguments), 0);
  EXPECT_EQ(script().NowMs(), c.expected_ms);
}

const std::string kZeros(6, '\0');

INSTANTIATE_TEST_SUITE_P(
    StartUp, ConfigTest,
    ::testing::Values(
        ConfigCase{"NoFileShowsTheTitleOnly", "", {}, kTitleMs + kFarewellWindowMs},
        ConfigCase{"SixZeroBytesTurnTheTitleOff", kZeros, {}, kFarewellWindowMs},
        ConfigCase{
            "JokesFromTheFile", std::string("\0\0\1\0\0\0", 6), {}, kFarewellWindowMs + kFaceMs},
        ConfigCase{"NojokeOverridesTheFile",
                   std::string("\1\0\1\0\0\0", 6),
                   {"nojoke"},
                   kTitleMs + kFarewellWindowMs},
        ConfigCase{"NotitleOverridesTheFile",
                   std::string("\1\0\0\0\0\0", 6),
                   {"notitle"},
                   kFarewellWindowMs},
        ConfigCase{"OnlyTheValueOneIsOn", std::string("\2\0\2\0\0\0", 6), {}, kFarewellWindowMs},
        // A short file sets only the words it holds whole; the others keep their defaults.
        ConfigCase{"OneByteChangesNothing", std::string("\0", 1), {}, kTitleMs + kFarewellWindowMs},
        ConfigCase{"TwoBytesSetTheTitleOnly", std::string("\0\0", 2), {}, kFarewellWindowMs},
        ConfigCase{"FiveBytesSetTitleAndJokes",
                   std::string("\0\0\1\0\1", 5),
                   {},
                   kFarewellWindowMs + kFaceMs},
        ConfigCase{"EmptyFileChangesNothing", std::string(), {}, kTitleMs + kFarewellWindowMs}),
    testing_support::CaseName{});

// The main window's bottom edge: 50 + 390 with the Create button, 50 + 350 without.
TEST_F(RunTest, DebugFromTheCommandLineOffersCreateEvenWhenTheFileSaysOff) {
  WriteFileBytes("database.cfg", kZeros);
  EXPECT_EQ(Run({"debug"}), 0);
  EXPECT_EQ(Pixel(180, 440), platform::DARKGRAY);
  EXPECT_EQ(Pixel(180, 400), platform::LIGHTGRAY);
}

TEST_F(RunTest, WithoutDebugTheMainWindowIs350High) {
  WriteFileBytes("database.cfg", kZeros);
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(Pixel(180, 400), platform::DARKGRAY);
  EXPECT_EQ(Pixel(180, 440), platform::BLACK);
}

TEST_F(RunTest, JokesTurnedOnInTheOptionsMenuShowTheFaceAtTheEndOfThatRun) {
  WriteFileBytes("database.cfg", kZeros);
  // Option, Joke, OK on "Jokes are now On", Menu; then Run's Quit and No.
  script().Ctrl('O').Ctrl('J').Key(0x1C0D).Ctrl('M');
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(script().NowMs(), kFarewellWindowMs + kFaceMs);
  EXPECT_EQ(Pixel(319, 239 + 90), platform::YELLOW);
  EXPECT_EQ(Pixel(319, 179), platform::RED);
  EXPECT_EQ(testing_support::ReadFileBytes("database.cfg"), kZeros);
}

// The end of a run: the pointer is hidden for good, the farewell window stands centred at
// (186, 164) for two seconds and then gives back the main menu's image.
TEST_F(RunTest, FarewellWindowStandsTwoSecondsWithThePointerHiddenAndGivesTheScreenBack) {
  WriteFileBytes("database.cfg", kZeros);
  std::vector<std::uint64_t> farewell_ms;
  bool pointer_ever_shown = false;
  testing_support::WaitWatcher watcher(
      [&] {
        if (testing_support::TextIs(224, 220, "Thank you for using this", platform::BLACK) &&
            testing_support::TextIs(216, 235, "Software Database program.", platform::BLACK)) {
          farewell_ms.push_back(script().NowMs());
          pointer_ever_shown |= platform::mouse_driver().PointerVisible();
          EXPECT_TRUE(RectIs(186, 164, 186, 314, platform::WHITE));
        }
      },
      testing_support::WatchedWaits::kTimed);
  EXPECT_EQ(Run({}), 0);
  ASSERT_FALSE(farewell_ms.empty());
  EXPECT_EQ(farewell_ms.front(), 0u);
  EXPECT_EQ(script().NowMs(), kFarewellWindowMs);
  EXPECT_FALSE(pointer_ever_shown);
  EXPECT_FALSE(platform::mouse_driver().PointerVisible());
  // The menu's own lines are back where the window stood.
  EXPECT_TRUE(testing_support::TextIs(279, 262, "About program", platform::YELLOW,
                                      testing_support::kAnyPaper));
  EXPECT_TRUE(testing_support::TextIs(279, 302, "Exit program", platform::YELLOW,
                                      testing_support::kAnyPaper));
}

// The pointer may go no further than 10 pixels short of the right and bottom edges.
TEST_F(RunTest, ThePointerStaysWithin629And469) {
  WriteFileBytes("database.cfg", kZeros);
  script().Press(639, 479).Release(639, 479);
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(platform::mouse_driver().x(), 629);
  EXPECT_EQ(platform::mouse_driver().y(), 469);
}

}  // namespace
