// The real file operations on POSIX calls and the seam through which others are installed.
#include "store/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include "store/context.h"

namespace store {

namespace {

PosixFileOps real_file_ops;

// Some filesystems cannot sync a folder at all; that is no reason to fail a save.
bool FolderSyncUnsupported(int error) {
  return error == EINVAL || error == ENOTSUP;
}

}  // namespace

FileOps& FileOpsOf(const Context& context) {
  return context.file_ops != nullptr ? *context.file_ops : real_file_ops;
}

FileOps& ActiveFileOps() {
  return FileOpsOf(context());
}

int PosixFileOps::OpenExclusive(const char* path, mode_t mode) {
  int fd;
  do {
    fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int PosixFileOps::OpenExisting(const char* path) {
  int fd;
  do {
    fd = ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Only root may give a file away; anyone may set a group they belong to. Neither is worth
// failing a save over (the new file then keeps this process's owner or group); the
// permission bits are, so they are set last, after a change of owner may have cleared some.
bool PosixFileOps::SetOwnerAndMode(int fd, uid_t owner, gid_t group, mode_t mode) {
  [[maybe_unused]] const bool owned =
      ::fchown(fd, owner, group) == 0 || ::fchown(fd, static_cast<uid_t>(-1), group) == 0;
  return ::fchmod(fd, mode) == 0;
}

bool PosixFileOps::Write(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool PosixFileOps::Sync(int fd) {
  return ::fsync(fd) == 0;
}

// A descriptor is released even when close reports an error, so close is never retried.
bool PosixFileOps::Close(int fd) {
  return ::close(fd) == 0;
}

bool PosixFileOps::Rename(const char* from, const char* to) {
  return ::rename(from, to) == 0;
}

bool PosixFileOps::Link(const char* existing, const char* link) {
  return ::link(existing, link) == 0;
}

bool PosixFileOps::SyncFolder(const char* folder) {
  int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  bool synced = ::fsync(fd) == 0 || FolderSyncUnsupported(errno);
  ::close(fd);
  return synced;
}

bool PosixFileOps::MakeFolder(const char* folder) {
  if (::mkdir(folder, 0777) == 0) {
    return true;
  }
  struct stat info;
  return errno == EEXIST && ::stat(folder, &info) == 0 && S_ISDIR(info.st_mode);
}

bool PosixFileOps::Remove(const char* path) {
  return ::unlink(path) == 0;
}

// Without blocking: a FIFO in a file's place must not stop the program before its first
// screen. What it is, the reading routines judge.
int exist_file(const char* name) {
  int fd;
  do {
    fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return 0;
  }
  ::close(fd);
  return 1;
}

}  // namespace store
