// The notice is drawn and presented by this thread, which owns the screen, while the work's
// thread only reads and writes files.
#include "session/disk_notice.h"

#include <future>
#include <optional>
#include <system_error>

#include "input/mouse.h"
#include "platform/backend.h"
#include "store/parallel_work.h"
#include "toolkit/cap_t_windw.h"

namespace session {

namespace {

// Shows the notice until `wait` returns, then puts back what it covered.
void UnderNotice(const std::function<void()>& wait) {
  const input::ScopedHiddenPointer hidden;  // until the notice has put back what it covered
  toolkit::CapTWindw notice("Accessing Disk", "Please wait...", "");
  notice.DrawWindow();
  platform::PresentNow();
  wait();
}

}  // namespace

void RunWithDiskNotice(const std::function<void()>& work, std::chrono::milliseconds delay) {
  std::future<void> done;
  if (store::kThreadsAvailable) {
    try {
      done = std::async(std::launch::async, work);
    } catch (const std::system_error&) {
      // No thread to spare: the work runs here, without the notice.
    }
  }
  if (!done.valid()) {
    // Work told at once is told here too; other work runs without the notice.
    if (delay <= std::chrono::milliseconds(0)) {
      UnderNotice(work);
    } else {
      work();
    }
    return;
  }
  WaitWithDiskNotice(done, delay);
}

void WaitWithDiskNotice(std::future<void>& done, std::chrono::milliseconds delay) {
  if (delay > std::chrono::milliseconds(0) && done.wait_for(delay) == std::future_status::ready) {
    done.get();
    return;
  }
  UnderNotice([&done] { done.get(); });
}

}  // namespace session
