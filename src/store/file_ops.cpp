// The real file operations on POSIX calls and the seam through which others are installed.
#include "store/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace store {

namespace {

PosixFileOps real_file_ops;
FileOps* installed_file_ops = nullptr;

// Some filesystems cannot sync a folder at all; that is no reason to fail a save.
bool FolderSyncUnsupported(int error) {
  return error == EINVAL || error == ENOTSUP;
}

}  // namespace

FileOps& ActiveFileOps() {
  return installed_file_ops != nullptr ? *installed_file_ops : real_file_ops;
}

FileOps* SetFileOps(FileOps* ops) {
  FileOps* previous = installed_file_ops;
  installed_file_ops = ops;
  return previous;
}

int PosixFileOps::OpenExclusive(const char* path) {
  int fd;
  do {
    fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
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

int exist_file(const char* name) {
  std::FILE* file = std::fopen(name, "r");
  if (file == nullptr) {
    return 0;
  }
  std::fclose(file);
  return 1;
}

}  // namespace store
