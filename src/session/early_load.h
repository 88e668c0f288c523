// The data file read while the title screen or the main menu is already on the screen: the
// start waits only for what is left of the reading when the menu needs the catalogue, so a
// large catalogue costs the start to the menu nothing, and the wait for input little more than
// the reading itself. The reading starts with the title screen, or else once the menu is on
// the screen, never before the window opens: the threads of a large load taking fresh memory
// would hold up the opening of the window and its first frame.
#pragma once

#include <future>

#include "base/result.h"
#include "store/list_notes.h"

namespace store {
struct program_info;
}

namespace session {

class EarlyLoad {
 public:
  // Prepares a reading of the data file when there is one to read and no kept unsaved
  // changes are waiting: those are offered first, and the answer decides whether the data
  // file is read at all. Without threads there is none.
  EarlyLoad();
  // Waits for a reading that was never taken and frees what it read.
  ~EarlyLoad();
  EarlyLoad(const EarlyLoad&) = delete;
  EarlyLoad& operator=(const EarlyLoad&) = delete;

  // Starts the reading on a thread of its own, unless it started already.
  void Start();
  // Whether there is a reading, started or not, that has not been taken.
  bool pending() const { return prepared_ && !taken_; }
  // Starts the reading if need be, waits for it, under the "Accessing Disk" notice when the
  // wait lasts, and hands over what it read: the list at `first`, its notes, and the
  // reading's result.
  base::Result<void> Take(store::program_info*& first, store::ListNotes& notes);

 private:
  bool prepared_ = false;
  bool taken_ = false;
  std::future<void> done_;
  store::program_info* first_ = nullptr;
  store::ListNotes notes_;
  base::Result<void> result_;
};

}  // namespace session
