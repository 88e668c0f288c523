// Buffered output to a stream or to an atomically replaced file.
#include "data_tool/output.h"
#include "data_tool/built_file.h"
#include "data_tool/signal_hold.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "store/atomic_file.h"

namespace data_tool {

namespace {

// The buffered size, 1 MiB, from which Flush writes the text out.
constexpr std::size_t kFlushSize = 1 << 20;

// The failure of a step on the file `path`, with the errno the store answered, or the
// reason it gave in words (a link it refused to follow).
base::Failure Failed(const std::string& path, const char* step, const base::Result<void>& result) {
  if (!result.ok() && !result.failure().message.empty()) {
    return base::Fail(path + ": " + result.failure().message + "; nothing was written");
  }
  return base::Fail(path + ": " + step + " (" + std::strerror(result.error()) + ")");
}

// The same for a call of this file's own, whose errno says why.
base::Failure Failed(const std::string& path, const char* step) {
  return Failed(path, step, base::FileFailure(base::Step::kWrite, errno));
}

// Shared by the whole process, not kept per Output: any Output whose stream fails sets it, and it
// stays set until ForgetStandardOutputFailure clears it.
bool standard_output_failed = false;

// The failure of standard output met by an Output, which its command reports.
base::Failure StandardOutputFailed(int error) {
  standard_output_failed = true;
  return StandardOutputFailure(error);
}

// The whole rest of the path must be a number that fits an int: with the prefix /dev/fd/,
// "/dev/fd/3" gives 3, while "/dev/fd/", "/dev/fd/3x" and "/dev/fd/-1" give nothing.
std::optional<int> NumberAfter(std::string_view path, std::string_view prefix) {
  if (!path.starts_with(prefix) || path.size() == prefix.size()) {
    return std::nullopt;
  }
  int number = -1;
  const char* end = path.data() + path.size();
  auto [stop, error] = std::from_chars(path.data() + prefix.size(), end, number);
  if (error != std::errc() || stop != end || number < 0) {
    return std::nullopt;
  }
  return number;
}

// A write may take only part of the data, as pipes often do, so the loop goes on from where it
// stopped. An interrupted call is simply repeated.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The descriptor `path` itself names, without following links.
std::optional<int> DescriptorPath(const std::string& path) {
  if (path == "/dev/stdout") {
    return STDOUT_FILENO;
  }
  if (path == "/dev/stderr") {
    return STDERR_FILENO;
  }
  for (const std::string& prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                    "/proc/" + std::to_string(::getpid()) + "/fd/"}) {
    if (auto fd = NumberAfter(path, prefix)) {
      return fd;
    }
  }
  return std::nullopt;
}

}  // namespace

// An `error` of 0 means that no reason is known, and the brackets are then left out.
base::Failure StandardOutputFailure(int error) {
  return base::Fail(std::string("standard output: writing failed") +
                    (error != 0 ? std::string(" (") + std::strerror(error) + ")" : ""));
}

bool StandardOutputFailureReported() {
  return standard_output_failed;
}

void ForgetStandardOutputFailure() {
  standard_output_failed = false;
}

// A bare name or a name directly under the root has no folder to check and passes at once. Only
// the folder is examined, not the file itself.
base::Result<void> CheckFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) {
    return base::Ok();
  }
  const std::string folder = path.substr(0, slash);
  struct stat info;
  if (::stat(folder.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
    // A stat that succeeds sets no errno, so the reason for the message below is supplied by hand.
    errno = ENOTDIR;
  } else if (::stat(folder.c_str(), &info) == 0) {
    return base::Ok();
  }
  return base::Fail(path + ": cannot be written in " + folder + " (" + std::strerror(errno) +
                    "); no folder is made for it, so nothing was written");
}

// Follows links one at a time and checks the name at each hop, because resolving the whole chain
// at once would go past a name like /dev/fd/1 to the file behind it. The limit on hops ends a
// circle of links.
std::optional<int> DescriptorNamed(const std::string& path) {
  constexpr int kMaxLinkHops = 40;
  std::string at = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    if (std::optional<int> fd = DescriptorPath(at)) {
      return fd;
    }
    char target[4096];
    const ssize_t length = ::readlink(at.c_str(), target, sizeof target);
    // A failure here mostly means that the name is no link, which ends the search. readlink cuts a
    // long target without saying so, so a completely filled buffer is not trusted either.
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof target) {
      return std::nullopt;
    }
    std::string next(target, static_cast<std::size_t>(length));
    if (!next.starts_with('/')) {
      const std::size_t slash = at.rfind('/');
      // A relative target counts from the folder of the link: "a/link" pointing to "b" leads to
      // "a/b".
      next = (slash == std::string::npos ? std::string() : at.substr(0, slash + 1)) + next;
    }
    at = std::move(next);
  }
  return std::nullopt;
}

// True for a descriptor's name, even if a regular file is behind it, and for an existing pipe or
// device. A missing file or a folder answers false.
bool WritesDirectly(const std::string& path) {
  if (DescriptorNamed(path)) {
    return true;
  }
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

Output::Output(std::ostream& stream) : stream_(&stream) {}

// Chooses among three ways of writing: a built copy when HasOtherNames says so, an atomic file for
// other ordinary paths, or neither, which makes Start open the path directly.
Output::Output(const std::string& path) : path_(path) {
  if (HasOtherNames(path)) {
    built_ = std::make_unique<BuiltFile>();
  } else if (!WritesDirectly(path)) {
    file_ = std::make_unique<store::AtomicFile>(path);
  }
}

// Closes what an Output abandoned before Finish still holds; Finish sets the descriptor to -1
// after closing it.
Output::~Output() {
  if (direct_fd_ >= 0) {
    ::close(direct_fd_);
  }
}

base::Result<void> Output::Start() {
  if (file_) {
    if (const base::Result<void> opened = file_->Open(); !opened.ok()) {
      return Failed(path_, "cannot be created", opened);
    }
  }
  if (built_) {
    base::Result<void> created = built_->Create();
    direct_fd_ = created.ok() ? ::open(built_->Path().c_str(), O_WRONLY | O_CLOEXEC) : -1;
    if (!created.ok()) {
      return base::Fail(path_ + ": " + created.failure().message);
    }
    if (direct_fd_ < 0) {
      return Failed(path_, "a private copy to build it in cannot be opened");
    }
  } else if (stream_ == nullptr && !file_) {
    // A descriptor of this process is written through a copy of itself: opening its name
    // again would start a new offset at the beginning of the file behind it.
    std::optional<int> fd = DescriptorNamed(path_);
    // The copy can be closed in Finish while the original descriptor stays open. A path opened by
    // name must already exist, since nothing here creates it, and O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    direct_fd_ = fd ? ::fcntl(*fd, F_DUPFD_CLOEXEC, 0)
                    : ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
    if (direct_fd_ < 0) {
      return Failed(path_, "cannot be opened for writing");
    }
  }
  // The extra 4096 bytes leave room for the piece of text that carries the buffer past the flush
  // size.
  text_.reserve(kFlushSize + 4096);
  return base::Ok();
}

// The first failure is kept in written_ and stops later writes; Finish then returns it.
void Output::WriteOut() {
  if (!written_.ok()) {
    return;
  }
  if (stream_ != nullptr) {
    // Cleared so that an errno left by an earlier call is not given as the reason.
    errno = 0;
    stream_->write(text_.data(), static_cast<std::streamsize>(text_.size()));
    if (!*stream_) {
      written_ = StandardOutputFailed(errno);
    }
  } else if (!file_) {
    if (!WriteAll(direct_fd_, text_.data(), text_.size())) {
      written_ =
          Failed(path_, built_ ? "writing failed; the file is left as it was" : "writing failed");
    }
  } else if (const base::Result<void> written = file_->Write(text_.data(), text_.size());
             !written.ok()) {
    written_ = Failed(path_, "writing failed; the file is left as it was", written);
  }
  text_.clear();
}

void Output::Flush() {
  if (text_.size() >= kFlushSize) {
    WriteOut();
  }
}

// Writes the rest of the buffer whatever its size, and only if every write succeeded goes on to
// put a built or atomic file in place.
base::Result<void> Output::Finish() {
  WriteOut();
  if (!written_.ok()) {
    return written_;
  }
  if (stream_ != nullptr) {
    errno = 0;
    stream_->flush();
    if (!*stream_) {
      return StandardOutputFailed(errno);
    }
  } else if (!file_) {
    // Some write errors show only on closing, so this is checked before the built copy may take
    // the file's place.
    if (::close(direct_fd_) != 0) {
      // Reset on failure too, or the destructor would close the same number again.
      direct_fd_ = -1;
      return Failed(path_,
                    built_ ? "writing failed; the file is left as it was" : "writing failed");
    }
    direct_fd_ = -1;
    if (built_) {
      return built_->PutInPlace(path_);
    }
  } else {
    // Once the new file may take the old one's place, a signal waits for the result.
    HoldSignalsUntilTold();
    if (const base::Result<void> committed = file_->Commit(); !committed.ok()) {
      return Failed(path_, "could not be put in place; the file is left as it was", committed);
    }
  }
  return base::Ok();
}

}  // namespace data_tool
