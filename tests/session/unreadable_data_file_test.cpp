// A data file that cannot be read as one: a folder or a FIFO in its place is the opening
// failure, a read that fails part way the reading failure. Either is told at the start,
// before the user can type a record that could not be saved, and never hangs.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "input/event.h"
#include "support/case_name.h"
#include "support/menu_session.h"

namespace {

using menu_session::RunMainMenuFailingCall;

struct Unreadable {
  const char* name;
  std::function<void()> make;
  const char* caption;
};

class UnreadableDataFile : public MenuTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableDataFile, EndsTheRunThroughFileErrorAtTheStart) {
  std::filesystem::create_directories("data");
  GetParam().make();
  script().Key(input::kEnterKey);  // OK in the error box
  // The first wait for the user is the error box.
  EXPECT_EXIT(
      {
        ::alarm(20);
        RunMainMenuFailingCall(0, false);
      },
      ::testing::ExitedWithCode(3),
      std::string("^waiting in \"") + GetParam().caption +
          "\" after a failed nothing\nAbnormal program termination");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableDataFile,
    ::testing::Values(
        Unreadable{"Folder", [] { std::filesystem::create_directory("data/program.dat"); },
                   "Error opening program.dat file."},
        Unreadable{"Fifo", [] { ASSERT_EQ(::mkfifo("data/program.dat", 0666), 0); },
                   "Error opening program.dat file."},
        // A regular file whose first read fails with EIO: the process's own memory at
        // address 0, which is never mapped.
        Unreadable{"ReadError",
                   [] { std::filesystem::create_symlink("/proc/self/mem", "data/program.dat"); },
                   "Error reading program.dat file."}),
    testing_support::CaseName{});

}  // namespace
