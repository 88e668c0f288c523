// The failing file operations, passing every other call on to the real ones.
#include "support/fail_nth_call.h"

#include <cerrno>
#include <utility>

#include "store/context.h"

namespace store {

// Adds the name before comparing, so the list's length is this call's number: with fail_at_ 3 the
// sizes 1 and 2 pass and 3 fails. The size is never 0 here, so 0 never matches.
bool FailNthCall::FailsNow(const char* operation) {
  operations_.push_back(operation);
  if (static_cast<int>(operations_.size()) != fail_at_) {
    return false;
  }
  failed_operation_ = operation;
  // The overrides answer only -1 or false, so the cause has to travel in errno, as from a system
  // call.
  errno = EIO;
  return true;
}

int FailNthCall::OpenExclusive(const char* path, mode_t mode) {
  return FailsNow("open") ? -1 : real_.OpenExclusive(path, mode);
}

int FailNthCall::OpenExisting(const char* path) {
  return FailsNow("open existing") ? -1 : real_.OpenExisting(path);
}

bool FailNthCall::SetOwnerAndMode(int fd, uid_t owner, gid_t group, mode_t mode) {
  // The && skips the real call when this one is to fail, so the failure leaves nothing done.
  return !FailsNow("set mode") && real_.SetOwnerAndMode(fd, owner, group, mode);
}

bool FailNthCall::Write(int fd, const char* data, std::size_t size) {
  return !FailsNow("write") && real_.Write(fd, data, size);
}

bool FailNthCall::Sync(int fd) {
  return !FailsNow("sync") && real_.Sync(fd);
}

// A failed close still releases the descriptor, as the real call does.
bool FailNthCall::Close(int fd) {
  if (FailsNow("close")) {
    real_.Close(fd);
    // Set again, since the real close may have changed errno after FailsNow set it.
    errno = EIO;
    return false;
  }
  return real_.Close(fd);
}

bool FailNthCall::Rename(const char* from, const char* to) {
  return !FailsNow("rename") && real_.Rename(from, to);
}

bool FailNthCall::Link(const char* existing, const char* link) {
  return !FailsNow("link") && real_.Link(existing, link);
}

bool FailNthCall::SyncFolder(const char* folder) {
  return !FailsNow("sync folder") && real_.SyncFolder(folder);
}

bool FailNthCall::MakeFolder(const char* folder) {
  return !FailsNow("make folder") && real_.MakeFolder(folder);
}

bool FailNthCall::Remove(const char* path) {
  return !FailsNow("remove") && real_.Remove(path);
}

ScopedFileOps::ScopedFileOps(FileOps& ops)
    : context_(context()), previous_(std::exchange(context_.file_ops, &ops)) {}

ScopedFileOps::~ScopedFileOps() {
  // Restores through the context kept at construction, even if another is current by now; nested
  // scopes must end in reverse order.
  context_.file_ops = previous_;
}

}  // namespace store
