// Test doubles for the store's file operations: a set that fails one chosen call, and the
// installation of a set for a scope.
#pragma once

#include <cstddef>
#include <vector>

#include "store/file_ops.h"

namespace store {

struct Context;

// For tests: passes every call on to the real operations except the `fail_at`-th one
// (counting from 1), which fails with EIO without doing anything; 0 fails none. Keeps the
// name of every operation called, in order, so a test can see what each call was.
class FailNthCall : public FileOps {
 public:
  explicit FailNthCall(int fail_at) : fail_at_(fail_at) {}

  int OpenExclusive(const char* path, mode_t mode) override;
  int OpenExisting(const char* path) override;
  bool SetOwnerAndMode(int fd, uid_t owner, gid_t group, mode_t mode) override;
  bool Write(int fd, const char* data, std::size_t size) override;
  bool Sync(int fd) override;
  bool Close(int fd) override;
  bool Rename(const char* from, const char* to) override;
  bool Link(const char* existing, const char* link) override;
  bool SyncFolder(const char* folder) override;
  bool MakeFolder(const char* folder) override;
  bool Remove(const char* path) override;

  // Whether the failing call was reached, and which operation it was.
  bool Fired() const { return failed_operation_ != nullptr; }
  const char* FailedOperation() const { return failed_operation_; }
  const std::vector<const char*>& Operations() const { return operations_; }

 private:
  // Counts the call; answers true when this one is to fail.
  bool FailsNow(const char* operation);

  int fail_at_;
  std::vector<const char*> operations_;
  const char* failed_operation_ = nullptr;
  PosixFileOps real_;
};

// Installs a set of operations in the current store context for the life of the object,
// then brings back the previous ones there.
class ScopedFileOps {
 public:
  explicit ScopedFileOps(FileOps& ops);
  ~ScopedFileOps();
  ScopedFileOps(const ScopedFileOps&) = delete;
  ScopedFileOps& operator=(const ScopedFileOps&) = delete;

 private:
  Context& context_;
  FileOps* previous_;
};

}  // namespace store
