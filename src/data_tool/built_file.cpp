// Building a binary export privately and putting it in place.
#include "data_tool/built_file.h"
#include "data_tool/signal_hold.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "store/atomic_file.h"

namespace data_tool {

namespace {

// One mebibyte (1 << 20 = 1,048,576 bytes) per read, so a large export is never held whole in
// memory.
constexpr std::size_t kCopyPiece = 1 << 20;

// The failure of a call whose errno says why.
base::Failure Because(const char* what) {
  return base::Fail(std::string(what) + " (" + std::strerror(errno) + ")");
}

// Reads the whole of `fd` in pieces into `write`; answers false when reading or writing
// failed (errno says why).
template <typename Write>
bool CopyFrom(int fd, Write write) {
  std::vector<char> piece(kCopyPiece);
  while (true) {
    const ssize_t got = ::read(fd, piece.data(), piece.size());
    // A signal arrived before any byte was read, so nothing is lost by asking again.
    if (got < 0 && errno == EINTR) {
      continue;
    }
    // Zero is the end of the file and counts as success; a negative result is a failure.
    if (got <= 0) {
      return got == 0;
    }
    if (!write(piece.data(), static_cast<std::size_t>(got))) {
      return false;
    }
  }
}

// A pipe may accept less than it is offered: if 65,536 of 1,048,576 bytes go through, the loop
// moves on by that much and offers the remaining 983,040.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    // Zero bytes written counts as failure too; retrying it could loop forever.
    if (put <= 0) {
      return false;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

// The names of the streams a process already has open: writing to them is writing to
// whatever the shell connected, which is never replaced (a `>> log` would be lost).
bool IsProcessStream(const std::string& path) {
  return path == "/dev/stdout" || path == "/dev/stderr" || path.starts_with("/dev/fd/") ||
         (path.starts_with("/proc/") && path.find("/fd/") != std::string::npos);
}

base::Result<void> WriteDirectly(int from, const std::string& target) {
  const int to = ::open(target.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
  if (to < 0) {
    return Because("cannot be opened for writing");
  }
  struct stat info;
  base::Result<void> written;
  if (::fstat(to, &info) != 0) {
    written = Because("cannot be examined");
  } else if (::isatty(to)) {
    written =
        base::Fail("is a terminal; this export is a binary file, so name a file with -o FILE");
  } else if (S_ISBLK(info.st_mode)) {
    written = base::Fail("is a block device; an export is never written onto a disk");
  } else if (!CopyFrom(from, [to](const char* data, std::size_t size) {
               return WriteAll(to, data, size);
             })) {
    written = Because("writing failed");
  }
  if (::close(to) != 0 && written.ok()) {
    written = Because("writing failed");
  }
  return written;
}

base::Result<void> ReplaceFile(int from, const std::string& target) {
  store::AtomicFile file(target);
  // The store answers the errno of the failing call; the messages read it from errno.
  auto failed = [](const base::Result<void>& result, const char* what) {
    errno = result.error();
    return Because(what);
  };
  if (const base::Result<void> opened = file.Open(); !opened.ok()) {
    // A reason in words (a link the store refused to follow) says itself.
    return opened.failure().message.empty()
               ? failed(opened, "cannot be created or replaced; the file is left as it was")
               : base::Fail(opened.failure().message + "; nothing was written");
  }
  base::Result<void> written;
  if (!CopyFrom(from, [&file, &written](const char* data, std::size_t size) {
        written = file.Write(data, size);
        return written.ok();
      })) {
    return written.ok() ? Because("writing failed; the file is left as it was")
                        : failed(written, "writing failed; the file is left as it was");
  }
  // Once the new file may take the old one's place, a signal waits for the result.
  HoldSignalsUntilTold();
  if (const base::Result<void> committed = file.Commit(); !committed.ok()) {
    return failed(committed, "could not be put in place; the file is left as it was");
  }
  return base::Ok();
}

// Writes the finished file over `target` in place, keeping the inode that its other names
// share. The room for the new content is reserved first, so a full disk is met while the
// file is still as it was.
base::Result<void> WriteOver(int from, const std::string& target) {
  struct stat built;
  if (::fstat(from, &built) != 0) {
    return Because("the finished export cannot be examined; the file is left as it was");
  }
  const int to = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (to < 0) {
    return Because("cannot be opened for writing; the file is left as it was");
  }
  base::Result<void> written;
  if (const int reserved = ::posix_fallocate(to, 0, std::max<off_t>(built.st_size, 1));
      reserved != 0) {
    errno = reserved;
    written = Because("has no room for the new content; the file is left as it was");
  } else {
    // From here the file changes: a signal waits for the result.
    HoldSignalsUntilTold();
    if (!CopyFrom(from,
                  [to](const char* data, std::size_t size) { return WriteAll(to, data, size); }) ||
        ::ftruncate(to, built.st_size) != 0 || ::fsync(to) != 0) {
      written = Because("writing over it failed; it may hold part of the new content");
    }
  }
  if (::close(to) != 0 && written.ok()) {
    written = Because("writing over it failed; it may hold part of the new content");
  }
  return written;
}

}  // namespace

bool HasOtherNames(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink > 1;
}

// The path is empty unless Create succeeded, so there may be nothing to remove.
BuiltFile::~BuiltFile() {
  if (!path_.empty()) {
    ::unlink(path_.c_str());
  }
}

base::Result<void> BuiltFile::Create() {
  const char* folder = std::getenv("TMPDIR");
  std::string pattern =
      std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/zandrel-data-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    return Because("a temporary file for the export cannot be created");
  }
  ::close(fd);
  path_ = pattern;
  return base::Ok();
}

base::Result<void> BuiltFile::PutInPlace(const std::string& target) const {
  const int from = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) {
    return base::Fail(target + ": " + Because("the finished export cannot be read back").message);
  }
  struct stat info;
  base::Result<void> put;
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) {
    put = base::Fail("is a folder, not a file to export to");
  } else if (IsProcessStream(target) || (exists && !S_ISREG(info.st_mode))) {
    put = WriteDirectly(from, target);
  } else if (HasOtherNames(target)) {
    put = WriteOver(from, target);
  } else {
    put = ReplaceFile(from, target);
  }
  ::close(from);
  if (!put.ok()) {
    return base::Fail(target + ": " + put.failure().message);
  }
  return base::Ok();
}

}  // namespace data_tool
