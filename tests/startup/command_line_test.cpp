// The real executable at start-up: bad arguments end the run in text mode with the list of
// options and status 1 before any window opens; without a display the run ends with the
// graphics error and status 1; neither waits for a key that never comes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/case_name.h"
#include "support/shell_run.h"
#include "support/store_files.h"

namespace {

using testing_support::RunResult;

// What a text console or an SSH session has: no desktop display and no driver asked for.
constexpr const char* kTextConsole = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

// Runs the program with `arguments` (already quoted for the shell) in a fresh folder, in
// `environment` (an env command), standard input at its end, under a time limit so a run
// that wrongly waits or shows a window nobody sees fails instead of hanging; one that does
// not end on SIGTERM is killed.
RunResult RunZandrel(const std::string& arguments, const std::string& environment = kTextConsole) {
  const testing_support::TempFolder folder;
  const std::string command = environment +
                              " timeout --kill-after=5 20 " ZANDREL_BINARY_DIR "/zandrel " +
                              arguments + " </dev/null 2>/dev/null";
  return testing_support::RunShell(command);
}

constexpr const char* kInvalidParameterText =
    "Invalid parameter.\n"
    "Valid options are: \n"
    "\n"
    " nojoke  - Disable jokes.\n"
    " notitle - Disables title.\n"
    " debug   - Enable create file. (for debuging only)\n"
    "Press any key to exit.\n";

struct BadArgumentCase {
  const char* name;
  const char* arguments;  // quoted for the shell
};

class BadArgument : public ::testing::TestWithParam<BadArgumentCase> {};

TEST_P(BadArgument, PrintsTheValidOptionsAndEndsWithStatusOne) {
  const RunResult run = RunZandrel(GetParam().arguments);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, kInvalidParameterText);
}

INSTANTIATE_TEST_SUITE_P(StartUp, BadArgument,
                         ::testing::Values(BadArgumentCase{"UpperCase", "NOTITLE"},
                                           BadArgumentCase{"MixedCase", "Nojoke"},
                                           BadArgumentCase{"UnknownSecondWord", "debug x"},
                                           BadArgumentCase{"DashBeforeAWord", "notitle -debug"},
                                           BadArgumentCase{"EmptyWord", "''"},
                                           BadArgumentCase{"HelpOption", "--help"},
                                           BadArgumentCase{"TrailingSpace", "'nojoke '"}),
                         testing_support::CaseName());

struct NoDisplayCase {
  const char* name;
  const char* environment;
  const char* reason;
};

void PrintTo(const NoDisplayCase& no_display, std::ostream* out) {
  *out << no_display.name;
}

class WithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

// SDL would fall back on a driver that shows nothing; the program must say why it cannot
// start instead of running unseen.
TEST_P(WithoutDisplay, ReportsTheGraphicsErrorWithTheReasonAndEndsWithStatusOne) {
  const RunResult run = RunZandrel("", GetParam().environment);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, std::string("Graphics error: ") + GetParam().reason +
                            "\nPress any key to quit gracefully.\n");
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, WithoutDisplay,
    ::testing::Values(
        NoDisplayCase{"TextConsole", kTextConsole,
                      "no display: DISPLAY and WAYLAND_DISPLAY are not set"},
        NoDisplayCase{"XDisplayWithoutServer",
                      "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9999",
                      "no display: cannot connect to the X display \":9999\""},
        NoDisplayCase{"WaylandDisplayWithoutServer",
                      "env -u DISPLAY -u SDL_VIDEODRIVER WAYLAND_DISPLAY=zandrel-no-such-display",
                      "no display: cannot connect to the Wayland display "
                      "\"zandrel-no-such-display\""}),
    testing_support::CaseName{});

TEST(StartUp, RepeatedOptionsAreAcceptedAndReachGraphicsStartUp) {
  const RunResult run = RunZandrel("notitle notitle nojoke debug debug nojoke");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output.rfind("Graphics error: ", 0), 0u) << run.output;
}

}  // namespace
