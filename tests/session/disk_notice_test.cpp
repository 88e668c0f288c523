// The "Accessing Disk" notice is on the screen while the disk works: it is presented before
// the first file operation of the work it announces, not only at the next wait for input;
// and a long load is read under it, as is a load or save that outlasts a moment, which puts
// back what it covered.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "input/event.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "session/disk_notice.h"
#include "store/file_ops.h"
#include "support/case_name.h"
#include "support/fail_nth_call.h"
#include "support/menu_session.h"
#include "support/store_files.h"

namespace {

using menu_session::Options;
using menu_session::RunMainMenu;

// Notes which window the screen last presented showed when a save looks at the old file.
class PresentedAtFirstCall : public store::PosixFileOps {
 public:
  explicit PresentedAtFirstCall(const script::ScriptBackend& backend) : backend_(backend) {}

  int OpenExisting(const char* path) override {
    if (!seen_) {
      seen_ = backend_.presented_screen();
    }
    return PosixFileOps::OpenExisting(path);
  }

  const std::optional<std::string>& seen() const { return seen_; }

 private:
  const script::ScriptBackend& backend_;
  std::optional<std::string> seen_;
};

struct DiskWork {
  const char* name;
  std::function<void(script::ScriptBackend&)> steps;
};

class DiskNotice : public MenuTest, public ::testing::WithParamInterface<DiskWork> {};

TEST_P(DiskNotice, IsPresentedBeforeTheDiskWorks) {
  GetParam().steps(script());
  script().Ctrl('Q').Ctrl('N');
  PresentedAtFirstCall ops(script());
  store::ScopedFileOps seam(ops);
  store::configure cfg = Options(true);
  RunMainMenu(cfg);
  EXPECT_EQ(ops.seen(), std::optional<std::string>("Accessing Disk"));
}

INSTANTIATE_TEST_SUITE_P(
    Saves, DiskNotice,
    ::testing::Values(
        DiskWork{"Options", [](script::ScriptBackend& s) { s.Ctrl('O').Ctrl('S').Ctrl('M'); }},
        // OK on an empty program name ends the new file at once.
        DiskWork{"Create", [](script::ScriptBackend& s) { s.Ctrl('C').Key(input::kEnterKey); }}),
    testing_support::CaseName{});

// A data file large enough to take a while is read under the notice; a small one is not,
// so the usual start shows nothing more.
class LoadNotice : public MenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoadNotice, IsPresentedForALargeDataFileOnly) {
  const bool large = GetParam();
  const off_t records = large ? (off_t{16} << 20) / 115 + 1 : 3;
  testing_support::WriteFileBytes("data/program.dat", "");
  ASSERT_EQ(::truncate("data/program.dat", records * 115), 0);
  std::vector<std::string> presented;
  script().SetPresentWatcher(
      [&presented](const std::string& screen) { presented.push_back(screen); });
  script().Ctrl('Q').Ctrl('N');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);
  script().SetPresentWatcher(nullptr);
  EXPECT_EQ(std::count(presented.begin(), presented.end(), "Accessing Disk"), large ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoadNotice, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& size) {
                           return std::string(size.param ? "Large" : "Small");
                         });

struct LongWork {
  const char* name;
  std::chrono::milliseconds work;
  std::chrono::milliseconds delay;
  bool notice_shown;
};

class DiskWorkThatTakesAWhile : public MenuTest, public ::testing::WithParamInterface<LongWork> {};

TEST_P(DiskWorkThatTakesAWhile, ShowsTheNoticeOnlyWhenItOutlastsTheDelay) {
  const LongWork& work = GetParam();
  platform::setfillstyle(platform::SOLID_FILL, platform::BLUE);
  platform::bar(0, 0, 639, 479);
  platform::PresentNow();
  const Frame before = Snapshot();
  const int presents_before = script().presents();
  bool ran = false;

  session::RunWithDiskNotice(
      [&] {
        std::this_thread::sleep_for(work.work);
        ran = true;
      },
      work.delay);

  EXPECT_TRUE(ran);
  if (work.notice_shown) {
    EXPECT_EQ(script().presented_screen(), "Accessing Disk");
    EXPECT_EQ(script().presents(), presents_before + 1);
  } else {
    EXPECT_EQ(script().presents(), presents_before);
  }
  EXPECT_TRUE(RectMatches(0, 0, 639, 479, before));
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, DiskWorkThatTakesAWhile,
    ::testing::Values(LongWork{"LongerThanTheDelay", std::chrono::milliseconds(50),
                               std::chrono::milliseconds(0), true},
                      // No delay: the notice comes up however soon the work ends.
                      LongWork{"AtOnceWithNoDelay", std::chrono::milliseconds(0),
                               std::chrono::milliseconds(0), true},
                      LongWork{"ShorterThanTheDelay", std::chrono::milliseconds(0),
                               std::chrono::milliseconds(60'000), false}),
    testing_support::CaseName{});

}  // namespace
