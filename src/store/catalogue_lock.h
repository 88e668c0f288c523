// The one-writer-at-a-time rule of a data file: every writer of it (the program's save, the
// unsaved-changes copy, the data tool's import) holds an exclusive advisory lock on a lock
// file beside it for the whole read-check-write. Readers never take it, so they never wait.
#pragma once

#include <chrono>
#include <string>

#include "base/result.h"

namespace store {

// How long a writer waits for another to finish before it gives up.
inline constexpr std::chrono::milliseconds kLockPatience{5000};

// The lock file beside the data file at `data_path`: "<data_path>.lock".
std::string LockPathOf(const std::string& data_path);

// Whether a CatalogueLock of this store context holds the lock of the data file at
// `data_path` on a lock file that is no longer the one at its name: someone removed it, and
// another writer may hold a new one. The replacement of that data file checks it last.
bool LockLostFor(const std::string& data_path);

class CatalogueLock {
 public:
  CatalogueLock() = default;
  CatalogueLock(const CatalogueLock&) = delete;
  CatalogueLock& operator=(const CatalogueLock&) = delete;
  CatalogueLock(CatalogueLock&& other) noexcept;
  CatalogueLock& operator=(CatalogueLock&& other) noexcept;
  ~CatalogueLock();

  // Takes the lock of the data file at `data_path`, creating its folder and lock file when
  // they are missing, and waiting up to `patience` while another writer holds it. A lock
  // that could not be had is the open failure (errno EWOULDBLOCK when another writer kept
  // it). Within one store context the lock is shared: a second one for the same data file
  // is held at once.
  base::Result<void> Acquire(const std::string& data_path,
                             std::chrono::milliseconds patience = kLockPatience);
  // Lets the lock go (closing the lock file); nothing when it is not held.
  void Release();

  bool held() const { return fd_ >= 0 || nested_; }
  // Whether the lock still keeps other writers out: its lock file is still the one at its
  // name (someone may have removed it since, and another writer locked a new one). A holder
  // asks just before it replaces the data file.
  bool StillHeld() const;

 private:
  int fd_ = -1;
  // Taken while another lock of this store context already holds the same data file's: a
  // second flock of one process would wait for the first (the work at the end of a run
  // that a save's failure interrupted).
  bool nested_ = false;
  std::string path_;
};

}  // namespace store
