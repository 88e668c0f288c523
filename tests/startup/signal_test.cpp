// The real executable and the system's termination signals: whatever it shows, the run
// ends within a second of the signal with 128 + the signal, leaving the data file alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/store_files.h"

namespace {

using testing_support::FolderEntries;
using testing_support::MakeRecord;
using testing_support::ReadFileBytes;
using testing_support::RecordFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// Starts the program in the current folder on SDL's dummy video driver, so it needs no
// display, with `argument`. Answers its process id.
pid_t StartZandrel(const char* argument) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::execl(ZANDREL_BINARY_DIR "/zandrel", "zandrel", argument, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

// Waits up to `limit` for the child; answers its exit status, or -1 when it did not end.
int ExitStatusWithin(pid_t child, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

struct Moment {
  const char* argument;
  int signal;
  int after_ms;  // after the start
};

class TerminationSignal : public ::testing::TestWithParam<Moment> {};

TEST_P(TerminationSignal, EndsTheRunWithinASecondWithItsStatus) {
  TempFolder folder;
  const std::string catalogue = RecordFileBytes({MakeRecord("Alpha")});
  WriteFileBytes("data/program.dat", catalogue);
  const pid_t child = StartZandrel(GetParam().argument);
  ASSERT_GT(child, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(GetParam().after_ms));
  ASSERT_EQ(::kill(child, GetParam().signal), 0);

  EXPECT_EQ(ExitStatusWithin(child, std::chrono::milliseconds(1000)), 128 + GetParam().signal);
  EXPECT_EQ(ReadFileBytes("data/program.dat"), catalogue);
  EXPECT_EQ(FolderEntries("data"), std::vector<std::string>{"program.dat"});
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, TerminationSignal,
    ::testing::Values(Moment{"notitle", SIGTERM, 500},  // main menu
                      Moment{"notitle", SIGHUP, 500}, Moment{"notitle", SIGINT, 500},
                      Moment{"notitle", SIGQUIT, 500}, Moment{"notitle", SIGUSR1, 500},
                      Moment{"notitle", SIGUSR2, 500}, Moment{"notitle", SIGALRM, 500},
                      Moment{"nojoke", SIGTERM, 300}),  // title screen
    [](const ::testing::TestParamInfo<Moment>& moment) {
      return std::string(moment.param.argument) + "_" + std::to_string(moment.param.signal) + "_" +
             std::to_string(moment.param.after_ms) + "ms";
    });

// A write to a closed pipe fails as a write; it never ends the run.
TEST(SignalPipe, IsIgnored) {
  TempFolder folder;
  const pid_t child = StartZandrel("notitle");
  ASSERT_GT(child, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(::kill(child, SIGPIPE), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(::kill(child, SIGTERM), 0);
  EXPECT_EQ(ExitStatusWithin(child, std::chrono::milliseconds(1000)), 128 + SIGTERM);
}

}  // namespace
