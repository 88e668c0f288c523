/*
 * Runs a question box to its answer, and takes the lock in two tries, the second under a notice.
 * TakeLock returns nothing, so a caller must check lock.held() before it writes.
 */
#include "session/session_steps.h"

#include <chrono>

#include "base/result.h"
#include "input/mouse.h"
#include "platform/backend.h"
#include "screens/file_error.h"
#include "store/catalogue.h"
#include "toolkit/button_codes.h"
#include "toolkit/message_boxes.h"

namespace session {

bool AnsweredYes(const char* caption, const char* line1, const char* line2) {
  toolkit::YesNoWindw box(caption, line1, line2);
  box.DrawWindow();
  box.RunWindow();
  return box.GetButton() == toolkit::kButtonYes;
}

void TakeLock(store::CatalogueLock& lock) {
  // The first try does not wait, so a free lock shows no notice.
  if (lock.Acquire(store::kDataFilePath, std::chrono::milliseconds(0)).ok()) {
    return;
  }
  base::Result<void> waited;
  {
    const input::ScopedHiddenPointer hidden;  // until the notice has put back what it covered
    toolkit::CapTWindw notice("Accessing Disk", "Please wait...", "");
    notice.DrawWindow();
    platform::PresentNow();
    waited = lock.Acquire(store::kDataFilePath);
  }
  // Told after the block, when the notice is gone.
  if (!waited.ok()) {
    screens::FileError(waited, store::kDataFilePath);
  }
}

}  // namespace session
