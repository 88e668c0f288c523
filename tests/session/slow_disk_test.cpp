// A disk that takes seconds to push a file out, with the real signal watcher: a signal during
// a save waits for the save's end, so the save finishes or the changes are kept, never
// neither; the same signal twice ends the run at once, every file whole or not begun.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/termination.h"
#include "store/context.h"
#include "store/unsaved_changes.h"
#include "support/fail_nth_call.h"
#include "support/menu_session.h"
#include "support/store_files.h"

namespace {

using menu_session::Options;
using menu_session::RunMainMenu;
using testing_support::FileExists;
using testing_support::MakeRecord;
using testing_support::ReadFileBytes;
using testing_support::RecordFileBytes;
using testing_support::WriteFileBytes;

const char* const kDataFile = "data/program.dat";
const char* const kCopy = "data/program.dat.unsaved-run";
const std::string kBoth = RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Bravo")});
const std::string kBravo = RecordFileBytes({MakeRecord("Bravo")});

// Pushing a file to the disk takes longer than the watcher's grace; the first push sends
// the process `signals` signals, 100 ms apart, as a user or a logout would.
class SlowDisk : public store::PosixFileOps {
 public:
  explicit SlowDisk(int signals) : signals_(signals) {}
  bool Sync(int fd) override {
    for (; signals_ > 0; --signals_) {
      ::kill(::getpid(), SIGTERM);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    return PosixFileOps::Sync(fd);
  }

 private:
  int signals_;
};

class SlowDiskTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    store::context().unsaved_copy_name = kCopy;
    WriteFileBytes(kDataFile, kBoth);
    // Remove Alpha.
    script().Ctrl('E').Ctrl('R').Ctrl('S').Ctrl('Y');
  }
};

TEST_F(SlowDiskTest, ASignalDuringQuitYesWaitsForTheSaveToFinish) {
  script().Ctrl('M').Ctrl('Q').Ctrl('Y');
  EXPECT_EXIT(
      {
        platform::CatchTerminationSignals();
        SlowDisk disk(1);
        store::ScopedFileOps seam(disk);
        store::configure cfg = Options(false);
        RunMainMenu(cfg);
        // The run's next wait is where the signal ends it.
        platform::EndIfTerminationRequested();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
  EXPECT_EQ(ReadFileBytes(kDataFile), kBravo);
  EXPECT_FALSE(FileExists(kCopy));
}

TEST_F(SlowDiskTest, TheSameSignalTwiceEndsTheRunAtOnceTheCopyWholeOrNotBegun) {
  script().Ctrl('M').Ctrl('Q').Ctrl('Y');
  EXPECT_EXIT(
      {
        platform::CatchTerminationSignals();
        SlowDisk disk(2);
        store::ScopedFileOps seam(disk);
        store::configure cfg = Options(false);
        RunMainMenu(cfg);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
  // The run ended before the save's slow push did.
  EXPECT_EQ(ReadFileBytes(kDataFile), kBoth);
  EXPECT_FALSE(FileExists(kCopy) && ReadFileBytes(kCopy) != kBravo);
}

}  // namespace
