// The data file read while the window opens and the title screen shows: the start waits only
// for what is left of the reading when the main menu needs the catalogue, so a large
// catalogue costs the start little more than a small one.
#pragma once

#include <future>

#include "store/file_result.h"
#include "store/list_notes.h"

namespace store {
struct program_info;
}

namespace session {

class EarlyLoad {
 public:
  // Starts reading the data file on a thread of its own when there is one to read and no
  // kept unsaved changes are waiting: those are offered first, and the answer decides
  // whether the data file is read at all. Without threads nothing starts.
  EarlyLoad();
  // Waits for a reading that was never taken and frees what it read.
  ~EarlyLoad();
  EarlyLoad(const EarlyLoad&) = delete;
  EarlyLoad& operator=(const EarlyLoad&) = delete;

  // Whether a reading started and has not been taken.
  bool pending() const { return done_.valid(); }
  // Waits for the reading, under the "Accessing Disk" notice when the wait lasts, and hands
  // over what it read: the list at `first`, its notes, and the reading's result.
  store::FileResult Take(store::program_info*& first, store::ListNotes& notes);

 private:
  std::future<void> done_;
  store::program_info* first_ = nullptr;
  store::ListNotes notes_;
  store::FileResult result_;
};

}  // namespace session
