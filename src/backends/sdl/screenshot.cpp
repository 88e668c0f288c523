// Screenshots are claimed with an exclusive create, so two pictures taken in the same second,
// or by two copies of the program in one folder, never overwrite one another.
#include "backends/sdl/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "backends/common/png_writer.h"
#include "platform/framebuffer.h"

namespace sdl {

namespace {

// The last serial tried, so one second has at most 1000 names in a folder: the plain one, then -2
// to -1000.
constexpr int kMaxSerial = 1000;

// A failed step of writing the picture, told with the system's words for its errno, which
// is what the key's message shows.
base::Failure FailureOf(base::Step step, int error) {
  base::Failure failure = base::FileFailure(step, error);
  failure.message = std::strerror(error);
  return failure;
}

// One write may take only part of the bytes, so each pass goes on from `done`. A signal's
// interruption is retried; a write of nothing counts as failure, or the loop might never end.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string ScreenshotName(const std::tm& local_time, int serial) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local_time);
  std::string name = "zandrel-";
  name += stamp;
  if (serial > 1) {
    name += '-';
    name += std::to_string(serial);
  }
  name += ".png";
  return name;
}

base::Result<std::string> SaveScreenshot(const std::string& folder, std::time_t when) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    return base::Failure{base::Step::kOther, error.value(), error.message()};
  }
  std::tm local_time{};
  localtime_r(&when, &local_time);
  const platform::Framebuffer::Pixels& pixels = platform::screen().pixels();
  const std::vector<std::uint8_t> png = backends::EncodeIndexedPng(
      platform::kScreenWidth, platform::kScreenHeight, pixels, platform::kPalette);

  for (int serial = 1; serial <= kMaxSerial; ++serial) {
    const std::string path = folder + "/" + ScreenshotName(local_time, serial);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
      continue;
    }
    if (fd < 0) {
      return FailureOf(base::Step::kOpen, errno);
    }
    const bool written = WriteAll(fd, png);
    const int write_error = errno;
    const bool closed = ::close(fd) == 0;
    const int close_error = errno;
    if (!closed || !written) {
      ::unlink(path.c_str());  // no half picture left behind
      return written ? FailureOf(base::Step::kClose, close_error)
                     : FailureOf(base::Step::kWrite, write_error);
    }
    return path;
  }
  return base::Fail("too many screenshots in the same second");
}

void TakeScreenshot() {
  const base::Result<std::string> path = SaveScreenshot(kScreenshotFolder, std::time(nullptr));
  if (path.ok()) {
    std::fprintf(stderr, "Screenshot saved as %s\n", path->c_str());
  } else {
    std::fprintf(stderr, "Could not save a screenshot in %s/: %s\n", kScreenshotFolder,
                 path.failure().message.c_str());
  }
}

}  // namespace sdl
