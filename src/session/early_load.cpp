// The early reading runs the store's load as the catalogue session would, only sooner; what
// it found is shown by the session, at the moment a load of its own would show it.
#include "session/early_load.h"

#include "session/conflict_copy_offer.h"

#include <chrono>
#include <system_error>
#include <utility>

#include "session/conflict_copy_offer.h"
#include "session/disk_notice.h"
#include "store/catalogue.h"
#include "store/file_ops.h"
#include "store/parallel_work.h"
#include "store/unsaved_changes.h"

namespace session {

EarlyLoad::EarlyLoad()
    : prepared_(store::kThreadsAvailable && store::FindKeptChanges().empty() &&
                !ConflictCopiesWaiting() && store::exist_file(store::kDataFilePath) == 1) {}

void EarlyLoad::Start() {
  if (!prepared_ || taken_ || done_.valid()) {
    return;
  }
  try {
    done_ =
        std::async(std::launch::async, [this] { result_ = store::ReadDataFile(first_, notes_); });
  } catch (const std::system_error&) {
    // No thread to spare: the reading is made here when it is taken.
  }
}

EarlyLoad::~EarlyLoad() {
  if (done_.valid()) {
    done_.get();
  }
  store::Remove(first_);
}

base::Result<void> EarlyLoad::Take(store::program_info*& first, store::ListNotes& notes) {
  Start();
  // Taken when a step first needs the records, by which time the reading is often done: the
  // notice comes only when what is left of it lasts.
  if (done_.valid()) {
    WaitWithDiskNotice(done_, kDiskNoticeDelay);
  } else {
    RunWithDiskNotice([this] { result_ = store::ReadDataFile(first_, notes_); }, kDiskNoticeDelay);
  }
  taken_ = true;
  first = std::exchange(first_, nullptr);
  notes = std::move(notes_);
  return result_;
}

}  // namespace session
