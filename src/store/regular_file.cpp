// Opened without blocking, looked at, and only then handed to stdio in blocking mode.
#include "store/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace store {

std::FILE* OpenRegularFile(const char* path) {
  int fd;
  do {
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait; O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return nullptr;
  }
  struct stat info;
  int error = 0;
  // Asking the descriptor rather than the path examines the very file that was opened.
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error = errno;
  }
  std::FILE* file = error == 0 ? ::fdopen(fd, "rb") : nullptr;
  if (file == nullptr) {
    // The reason is saved first because `close` may overwrite `errno`.
    error = error != 0 ? error : errno;
    ::close(fd);
    errno = error;
  }
  return file;
}

}  // namespace store
