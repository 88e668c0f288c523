// The real executable at start-up: bad arguments end the run in text mode with the list of
// options and status 1 before any window opens; without a display the run ends with the
// graphics error and status 1; neither waits for a key that never comes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct RunResult {
  int status = -1;
  std::string output;
};

// Runs the program with `arguments` (already quoted for the shell), standard input at its
// end and no display, under a time limit so a run that wrongly waits fails instead of hanging.
RunResult RunZandrel(const std::string& arguments) {
  const std::string command =
      "cd \"$(mktemp -d)\" && env -u DISPLAY -u WAYLAND_DISPLAY "
      "SDL_VIDEODRIVER=x11 timeout 20 " ZANDREL_BINARY_DIR "/zandrel " +
      arguments + " </dev/null 2>/dev/null";
  RunResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return result;
  }
  std::array<char, 512> chunk{};
  while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
    result.output.append(chunk.data(), n);
  }
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

constexpr const char* kInvalidParameterText =
    "Invalid parameter.\n\r"
    "Valid options are: \n"
    "\n"
    " nojoke  - Disable jokes.\n"
    " notitle - Disables title.\n"
    " debug   - Enable create file. (for debuging only)\n"
    "Press any key to exit.\n";

class BadArgument : public ::testing::TestWithParam<const char*> {};

TEST_P(BadArgument, PrintsTheValidOptionsAndEndsWithStatusOne) {
  const RunResult run = RunZandrel(GetParam());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, kInvalidParameterText);
}

INSTANTIATE_TEST_SUITE_P(StartUp, BadArgument,
                         ::testing::Values("NOTITLE", "Nojoke", "debug x", "notitle -debug", "''",
                                           "--help", "'nojoke '"));

TEST(StartUp, WithoutDisplayReportsTheGraphicsErrorAndEndsWithStatusOne) {
  const RunResult run = RunZandrel("");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output.rfind("Graphics error: ", 0), 0u) << run.output;
  EXPECT_NE(run.output.find("\nPress any key to quit gracefully.\n"), std::string::npos);
}

TEST(StartUp, RepeatedOptionsAreAcceptedAndReachGraphicsStartUp) {
  const RunResult run = RunZandrel("notitle notitle nojoke debug debug nojoke");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output.rfind("Graphics error: ", 0), 0u) << run.output;
}

}  // namespace
