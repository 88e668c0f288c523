// A folder that other copies of the program change too with no file lock between them: the
// pages of one browser share one stored folder, and each page works on its own copy of it in
// memory. Every change of the folder is then a transaction that begins by waiting for the
// others' to end and taking in what they wrote, and ends by handing its own writes on. On a
// local disk nothing sets the hooks and a transaction does nothing.
#pragma once

namespace store {

struct SharedFolderHooks {
  // Waits for the folder's lock, then brings the copy in memory up to date with the stored one.
  void (*begin)() = nullptr;
  // Stores the copy in memory, then lets the lock go.
  void (*end)() = nullptr;
};

void SetSharedFolderHooks(SharedFolderHooks hooks);

// Whether a transaction is open: a write of the folder is under way (it may be waiting).
bool SharedFolderTransactionOpen();

// One transaction, for the life of the object or until End. Transactions nest: only the
// outermost waits for the lock and stores at its end, so a save that checks the data file
// and then writes it holds the lock throughout.
class SharedFolderTransaction {
 public:
  SharedFolderTransaction();
  ~SharedFolderTransaction();
  SharedFolderTransaction(const SharedFolderTransaction&) = delete;
  SharedFolderTransaction& operator=(const SharedFolderTransaction&) = delete;

  void End();

 private:
  bool open_ = true;
};

}  // namespace store
