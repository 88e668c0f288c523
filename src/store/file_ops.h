// The file operations a save is made of, behind one interface, so tests can make any one
// of them fail; and `exist_file`, the test for a readable file.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace store {

struct Context;

// The steps of writing a file safely. Each answers true on success; on failure errno says
// why. Paths are relative to the current folder, with '/' separators.
class FileOps {
 public:
  virtual ~FileOps() = default;

  // Creates `path` for writing (and reading back) with `mode` (less the umask); fails when it
  // exists already. Answers the descriptor or -1.
  virtual int OpenExclusive(const char* path, mode_t mode) = 0;
  // Opens the existing file `path` for writing without changing it and without blocking (a
  // FIFO, a device or a folder in its place is no file a save may replace). Answers the
  // descriptor or -1; errno ENOENT says there is no file.
  virtual int OpenExisting(const char* path) = 0;
  // Gives the file of `fd` the owner and group where the process may set them (best
  // effort), then the permission bits `mode`, which must succeed.
  virtual bool SetOwnerAndMode(int fd, uid_t owner, gid_t group, mode_t mode) = 0;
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

// The operations the saves of `context` (see store/context.h) go through: the real ones
// unless a test installed others.
FileOps& FileOpsOf(const Context& context);
// Those of the current context.
FileOps& ActiveFileOps();

// The real operations, on the POSIX calls.
class PosixFileOps : public FileOps {
 public:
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
};

// 1 when `name` can be opened for reading, 0 otherwise.
int exist_file(const char* name);

}  // namespace store
