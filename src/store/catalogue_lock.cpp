// flock locks belong to the open file, so a lock dies with the process that held it however
// it ends: a killed writer never leaves the catalogue locked. The lock file itself stays in
// place. Should someone remove or replace it all the same, two writers could lock two
// different files of the same name; so a lock counts only while its file is the one at the
// lock's name, checked once flock has it (a writer that waited on a file removed meanwhile
// locks the new one instead) and again by a holder before it replaces the data file.
#include "store/catalogue_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>
#include <vector>

#include "store/context.h"
#include "store/shared_mode.h"

namespace store {
namespace {

// flock has no timeout of its own, so Acquire polls at this pace: the default patience of 5000 ms
// allows about 250 tries.
constexpr std::chrono::milliseconds kRetryInterval{20};

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

int OpenLockFile(const std::string& lock_path, int access) {
  for (;;) {
    const int fd =
        open(lock_path.c_str(), access | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd >= 0 || errno != EINTR) {
      return fd;
    }
  }
}

// flock needs no right to write: a lock file that another member of the group made under a
// narrower umask, before its owner gave it the data file's access, still serves for reading.
int OpenLockFile(const std::string& lock_path) {
  const int fd = OpenLockFile(lock_path, O_RDWR);
  return fd < 0 && errno == EACCES ? OpenLockFile(lock_path, O_RDONLY) : fd;
}

// Locks the open lock file `fd`, trying again until `give_up` while another writer holds it;
// answers 0, or the errno that stopped it.
int LockBefore(int fd, std::chrono::steady_clock::time_point give_up) {
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      return 0;
    }
    const int error = errno;
    const bool busy = error == EWOULDBLOCK || error == EINTR;
    if (!busy || std::chrono::steady_clock::now() >= give_up) {
      return error;
    }
    std::this_thread::sleep_for(kRetryInterval);
  }
}

// Whether the open file `fd` is the file at `path` now.
bool IsTheFileAt(int fd, const std::string& path) {
  struct stat open_file;
  struct stat at_path;
  return fstat(fd, &open_file) == 0 && stat(path.c_str(), &at_path) == 0 &&
         open_file.st_dev == at_path.st_dev && open_file.st_ino == at_path.st_ino;
}

// Every writer of the data file must be able to open its lock file for writing: the owner of
// the lock file (whoever made it first, under their own umask) gives it the data file's
// group and read and write bits, so the members of a group that shares the folder can all
// take the lock. Nothing for a lock file of another owner, which only its owner may change.
void ShareLikeTheDataFile(int fd, const std::string& data_path) {
  struct stat info;
  if (fstat(fd, &info) == 0 && info.st_uid == geteuid()) {
    ShareLikeDataFile(fd, data_path);
  }
}

// The lock of `data_path` a CatalogueLock of this context holds, or null.
const Context::HeldLock* HeldHere(const std::string& data_path) {
  for (const Context::HeldLock& held : context().locks_held) {
    if (held.data_path == data_path) {
      return &held;
    }
  }
  return nullptr;
}

}  // namespace

std::string LockPathOf(const std::string& data_path) {
  return data_path + ".lock";
}

// The source is left with -1, so its destructor cannot close the descriptor. The entry in
// locks_held is a path, not an object, and stays valid across the move.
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
  if (HeldHere(data_path) != nullptr) {
    nested_ = true;
    return base::Ok();
  }
  const std::string folder = FolderOf(data_path);
  if (!folder.empty() && mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    return base::FileFailure(base::Step::kOpen, errno);
  }
  const std::string lock_path = LockPathOf(data_path);
  const auto give_up = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const int fd = OpenLockFile(lock_path);
    if (fd < 0) {
      return base::FileFailure(base::Step::kOpen, errno);
    }
    if (const int error = LockBefore(fd, give_up); error != 0) {
      close(fd);
      return base::FileFailure(base::Step::kOpen, error);
    }
    if (IsTheFileAt(fd, lock_path)) {
      ShareLikeTheDataFile(fd, data_path);
      fd_ = fd;
      path_ = data_path;
      context().locks_held.push_back({path_, fd});
      return base::Ok();
    }
    // The file was removed or replaced while this writer waited for it: the file now at the
    // name is the lock, whoever holds it.
    close(fd);
    if (std::chrono::steady_clock::now() >= give_up) {
      return base::FileFailure(base::Step::kOpen, EWOULDBLOCK);
    }
  }
}

bool CatalogueLock::StillHeld() const {
  return nested_ || (fd_ >= 0 && IsTheFileAt(fd_, LockPathOf(path_)));
}

bool LockLostFor(const std::string& data_path) {
  const Context::HeldLock* held = HeldHere(data_path);
  return held != nullptr && !IsTheFileAt(held->fd, LockPathOf(data_path));
}

void CatalogueLock::Release() {
  nested_ = false;
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
    std::erase_if(context().locks_held,
                  [this](const Context::HeldLock& held) { return held.data_path == path_; });
  }
}

}  // namespace store
