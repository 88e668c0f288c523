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

std::optional<std::string> SaveScreenshot(const std::string& folder, std::time_t when,
                                          std::string& reason) {
  std::error_code error;
  // A folder that already exists is no error here.
  std::filesystem::create_directories(folder, error);
  if (error) {
    reason = error.message();
    return std::nullopt;
  }
  std::tm local_time{};
  localtime_r(&when, &local_time);
  const platform::Framebuffer::Pixels& pixels = platform::screen().pixels();
  // Encoded once, ahead of the search for a name, so every name tried would get the same picture.
  const std::vector<std::uint8_t> png = backends::EncodeIndexedPng(
      platform::kScreenWidth, platform::kScreenHeight, pixels, platform::kPalette);

  for (int serial = 1; serial <= kMaxSerial; ++serial) {
    const std::string path = folder + "/" + ScreenshotName(local_time, serial);
    // O_EXCL makes the test for an existing file and the creation one step; a separate check would
    // leave a gap for another copy of the program to take the name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a taken name is worth another serial; other errors, such as a folder without write
    // permission, end the search.
    if (fd < 0 && errno == EEXIST) {
      continue;
    }
    if (fd < 0) {
      reason = std::strerror(errno);
      return std::nullopt;
    }
    const bool written = WriteAll(fd, png);
    // Kept before close, which may overwrite errno.
    const int write_error = errno;
    // The close comes first in the test so that it runs even after a failed write. Its own failure
    // also counts, since some file systems report a lost write only then.
    if (::close(fd) != 0 || !written) {
      reason = std::strerror(written ? errno : write_error);
      ::unlink(path.c_str());  // no half picture left behind
      return std::nullopt;
    }
    return path;
  }
  reason = "too many screenshots in the same second";
  return std::nullopt;
}

void TakeScreenshot() {
  std::string reason;
  if (const std::optional<std::string> path =
          SaveScreenshot(kScreenshotFolder, std::time(nullptr), reason)) {
    std::fprintf(stderr, "Screenshot saved as %s\n", path->c_str());
  } else {
    std::fprintf(stderr, "Could not save a screenshot in %s/: %s\n", kScreenshotFolder,
                 reason.c_str());
  }
}

}  // namespace sdl
