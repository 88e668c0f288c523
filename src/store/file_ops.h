// The file operations a save is made of, behind one interface, so tests can make any one
// of them fail; and `exist_file`, the test for a readable file.
#pragma once

#include <cstddef>
#include <vector>

namespace store {

// The steps of writing a file safely. Each answers true on success; on failure errno says
// why. Paths are relative to the current folder, with '/' separators.
class FileOps {
 public:
  virtual ~FileOps() = default;

  // Creates `path` for writing; fails when it exists already. Answers the descriptor or -1.
  virtual int OpenExclusive(const char* path) = 0;
  // Writes all `size` bytes.
  virtual bool Write(int fd, const char* data, std::size_t size) = 0;
  // Pushes the file's contents to the disk.
  virtual bool Sync(int fd) = 0;
  virtual bool Close(int fd) = 0;
  // Puts `from` in place of `to` in one step.
  virtual bool Rename(const char* from, const char* to) = 0;
  // Gives the file at `existing` a second name `link`.
  virtual bool Link(const char* existing, const char* link) = 0;
  // Pushes the folder's entries (new names, renames) to the disk.
  virtual bool SyncFolder(const char* folder) = 0;
  // Creates `folder`; succeeds too when it is there already.
  virtual bool MakeFolder(const char* folder) = 0;
  virtual bool Remove(const char* path) = 0;
};

// The operations every save goes through: the real ones unless a test installed others.
FileOps& ActiveFileOps();
// Installs `ops` (not owned) for the saves that follow; nullptr brings back the real ones.
void SetFileOps(FileOps* ops);

// The real operations, on the POSIX calls.
class PosixFileOps : public FileOps {
 public:
  int OpenExclusive(const char* path) override;
  bool Write(int fd, const char* data, std::size_t size) override;
  bool Sync(int fd) override;
  bool Close(int fd) override;
  bool Rename(const char* from, const char* to) override;
  bool Link(const char* existing, const char* link) override;
  bool SyncFolder(const char* folder) override;
  bool MakeFolder(const char* folder) override;
  bool Remove(const char* path) override;
};

// For tests: passes every call on to the real operations except the `fail_at`-th one
// (counting from 1), which fails with EIO without doing anything; 0 fails none. Keeps the
// name of every operation called, in order, so a test can see what each call was.
class FailNthCall : public FileOps {
 public:
  explicit FailNthCall(int fail_at) : fail_at_(fail_at) {}

  int OpenExclusive(const char* path) override;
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

// Installs a set of operations for the life of the object, then brings back the previous.
class ScopedFileOps {
 public:
  explicit ScopedFileOps(FileOps& ops);
  ~ScopedFileOps();
  ScopedFileOps(const ScopedFileOps&) = delete;
  ScopedFileOps& operator=(const ScopedFileOps&) = delete;

 private:
  FileOps* previous_;
};

// 1 when `name` can be opened for reading, 0 otherwise.
int exist_file(const char* name);

}  // namespace store
