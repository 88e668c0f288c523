// Whole runs on the script backend, from the options file and the command line to the end
// of the run: which of the title screen, the Create button and the farewell face appear.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menus/startup.h"
#include "platform/graphics.h"
#include "support/scripted_test.h"
#include "support/store_files.h"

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
    [](const ::testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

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

}  // namespace
