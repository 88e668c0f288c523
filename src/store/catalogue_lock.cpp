// flock locks belong to the open file, so a lock dies with the process that held it however
// it ends: a killed writer never leaves the catalogue locked. The lock file itself stays in
// place; removing it would let two writers lock two different files of the same name.
#include "store/catalogue_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>
#include <vector>

#include "store/context.h"

namespace store {
namespace {

constexpr std::chrono::milliseconds kRetryInterval{20};

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

int OpenLockFile(const std::string& lock_path) {
  for (;;) {
    const int fd =
        open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd >= 0 || errno != EINTR) {
      return fd;
    }
  }
}

}  // namespace

std::string LockPathOf(const std::string& data_path) {
  return data_path + ".lock";
}

CatalogueLock::CatalogueLock(CatalogueLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      nested_(std::exchange(other.nested_, false)),
      path_(std::move(other.path_)) {}

CatalogueLock& CatalogueLock::operator=(CatalogueLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    nested_ = std::exchange(other.nested_, false);
    path_ = std::move(other.path_);
  }
  return *this;
}

CatalogueLock::~CatalogueLock() {
  Release();
}

base::Result<void> CatalogueLock::Acquire(const std::string& data_path,
                                          std::chrono::milliseconds patience) {
  Release();
  std::vector<std::string>& held_here = context().locks_held;
  if (std::find(held_here.begin(), held_here.end(), data_path) != held_here.end()) {
    nested_ = true;
    return base::Ok();
  }
  const std::string folder = FolderOf(data_path);
  if (!folder.empty() && mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    return base::FileFailure(base::Step::kOpen, errno);
  }
  const int fd = OpenLockFile(LockPathOf(data_path));
  if (fd < 0) {
    return base::FileFailure(base::Step::kOpen, errno);
  }
  const auto give_up = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      path_ = data_path;
      held_here.push_back(path_);
      return base::Ok();
    }
    const int error = errno;
    const bool busy = error == EWOULDBLOCK || error == EINTR;
    if (!busy || std::chrono::steady_clock::now() >= give_up) {
      close(fd);
      return base::FileFailure(base::Step::kOpen, error);
    }
    std::this_thread::sleep_for(kRetryInterval);
  }
}

void CatalogueLock::Release() {
  nested_ = false;
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
    std::vector<std::string>& held_here = context().locks_held;
    if (auto at = std::find(held_here.begin(), held_here.end(), path_); at != held_here.end()) {
      held_here.erase(at);
    }
  }
}

}  // namespace store
