// A disk that takes seconds to push a file out, with the real signal watcher: a signal during
// a save waits for the save's end, so the save finishes or the changes are kept, never
// neither; the same signal twice, a moment apart, ends the run at once, every file whole or
// not begun, while the same signal twice at once is one request.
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
// the process `signals` signals, `apart` from each other: within moments, as a closing
// terminal's shell and kernel do, or a user's moment apart.
class SlowDisk : public store::PosixFileOps {
 public:
  SlowDisk(int signals, std::chrono::milliseconds apart) : signals_(signals), apart_(apart) {}
  bool Sync(int fd) override {
    for (; signals_ > 0; --signals_) {
      ::kill(::getpid(), SIGTERM);
      std::this_thread::sleep_for(apart_);
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    return PosixFileOps::Sync(fd);
  }

 private:
  int signals_;
  std::chrono::milliseconds apart_;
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

// Quit, Yes on a slow disk while `signals` SIGTERMs come `apart`; the run ends with the
// signal's status.
void QuitYesUnderSignals(int signals, std::chrono::milliseconds apart) {
  EXPECT_EXIT(
      {
        platform::CatchTerminationSignals();
        SlowDisk disk(signals, apart);
        store::ScopedFileOps seam(disk);
        store::configure cfg = Options(false);
        RunMainMenu(cfg);
        // The run's next wait is where the signal ends it.
        platform::EndIfTerminationRequested();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
}

TEST_F(SlowDiskTest, ASignalDuringQuitYesWaitsForTheSaveToFinish) {
  script().Ctrl('M').Ctrl('Q').Ctrl('Y');
  QuitYesUnderSignals(1, std::chrono::milliseconds(0));
  EXPECT_EQ(ReadFileBytes(kDataFile), kBravo);
  EXPECT_FALSE(FileExists(kCopy));
}

// A closing terminal's shell passes on the hang-up the kernel also sends: the same signal
// twice within moments (apart enough that the watcher takes each on its own) is one
// request, and the save still finishes.
TEST_F(SlowDiskTest, TheSameSignalTwiceAtOnceIsOneRequest) {
  script().Ctrl('M').Ctrl('Q').Ctrl('Y');
  QuitYesUnderSignals(2, std::chrono::milliseconds(20));
  EXPECT_EQ(ReadFileBytes(kDataFile), kBravo);
  EXPECT_FALSE(FileExists(kCopy));
}

TEST_F(SlowDiskTest, TheSameSignalTwiceAMomentApartEndsTheRunAtOnceTheCopyWholeOrNotBegun) {
  script().Ctrl('M').Ctrl('Q').Ctrl('Y');
  QuitYesUnderSignals(2, std::chrono::milliseconds(400));
  // The run ended before the save's slow push did.
  EXPECT_EQ(ReadFileBytes(kDataFile), kBoth);
  EXPECT_FALSE(FileExists(kCopy) && ReadFileBytes(kCopy) != kBravo);
}

}  // namespace
