// How a file is replaced safely, step by step:
//   1. follow symbolic links to the file they name: that file is the one replaced, so the
//      links keep working, and its folder holds the new file and the backup;
//   2. create the folder when it is missing (and make its own entry durable);
//   3. open the old file for writing without changing it, so a file this process could
//      not write (read-only, or no regular file at all) is refused as it always was, and
//      learn its owner, group and mode;
//   4. remove new files that an earlier, killed save left behind;
//   5. create a new file beside the old one under a unique name (exclusive create), private
//      until it has the old file's owner, group and mode (a first file takes the model's
//      group and mode, when it has one, or else the umask);
//   6. write it, push it to the disk, close it;
//   7. give the old file a second name, so its contents stay reachable;
//   8. rename the new file over the old one in one step, rename the old file's second name
//      over the backup (only now, so a failed save leaves the backup as it was; should that
//      rename fail, the second name stays and the save says so) and sync the folder.
// A failure before step 8 leaves `path` exactly as it was and removes the new file.
#include "store/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include "store/catalogue_lock.h"
#include "store/context.h"
#include "store/file_ops.h"
#include "store/shared_mode.h"

namespace store {

namespace {

// Guards what a thread ending the run on a signal reads while the program's thread may be
// saving: the list of live replacements and the name of each one's new file.
std::mutex replacements_mutex;

// The folder part of a '/'-separated path, empty for a file in the current folder.
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return std::string();
  }
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder to sync for entries of `folder` ("" is the current one).
const char* SyncTarget(const std::string& folder) {
  return folder.empty() ? "." : folder.c_str();
}

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) {
    return name;
  }
  std::string path(folder);
  path += '/';
  path += name;
  return path;
}

// New files of a save of `path` are named ".<name>.tmp-<unique>" in the same folder; this
// is the part before <unique>.
std::string TemporaryStem(const std::string& path) {
  std::string stem(".");
  stem += NameOf(path);
  stem += ".tmp-";
  return stem;
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether the new file at `temporary` belongs to a save still at work: each save holds a lock
// on its new file for as long as it lives, and the lock ends with the process however it
// ends, so a file nobody holds was left by a save that was killed or lost its machine.
bool HeldByALiveSave(const std::string& temporary) {
  const int fd = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return errno != ENOENT && errno != ELOOP;
  }
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

// Whether the process whose number the new file's name carries (".<name>.tmp-<pid>-<n>") is
// running on this machine. A save marks its new file the moment after it makes it, and a
// writer that makes its new file before it takes the writers' lock (an import reading its
// input) may be in that moment while another cleans up; a process that is gone marks
// nothing. A number that another process took since only keeps a stale file a while longer.
bool MadeByALiveProcess(const std::string& name, const std::string& stem) {
  const char* digits = name.c_str() + stem.size();
  char* end = nullptr;
  const long pid = std::strtol(digits, &end, 10);
  // This process's own saves take turns, so its files are told by their marks alone.
  if (end == digits || *end != '-' || pid <= 0 || pid == ::getpid()) {
    return false;
  }
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Removes the new files of saves that never finished, and never one that another save, in
// this process or another, is still writing. One that cannot be removed does no harm: the
// next name is chosen so as not to meet it.
void RemoveStaleTemporaries(FileOps& ops, const std::string& path) {
  std::string folder = FolderOf(path);
  const std::string stem = TemporaryStem(path);
  std::error_code error;
  std::vector<std::string> stale;
  for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end;
       !error && entry != end; entry.increment(error)) {
    std::string name = entry->path().filename().string();
    if (name.starts_with(stem) && !MadeByALiveProcess(name, stem)) {
      stale.push_back(InFolder(folder, name));
    }
  }
  for (const std::string& temporary : stale) {
    if (!HeldByALiveSave(temporary)) {
      ops.Remove(temporary.c_str());
    }
  }
}

// Names of new files beside `path`: the same stem, this process and the count of names its
// context gave, so no two names of one run are alike and another process's are never met.
std::string NextUnusedName(LiveReplacements& live, const std::string& path) {
  std::string name = InFolder(FolderOf(path), TemporaryStem(path));
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(++live.names_given);
  return name;
}

constexpr int kNameAttempts = 32;

// As many links in a row as the system itself follows.
constexpr int kMaxLinkHops = 40;

// Whether the link at `path`, whose own owner is `owner`, may be followed: one this user or
// root made, or one in a folder that nobody else may write, so nobody else could have put it
// there. Following another user's link in a folder shared with others would let that user
// point a save at any file this user may write, which the save would then replace.
bool MayFollow(const std::string& path, uid_t owner) {
  if (owner == ::geteuid() || owner == 0) {
    return true;
  }
  struct stat folder;
  if (::stat(SyncTarget(FolderOf(path)), &folder) != 0) {
    return false;
  }
  const bool owned = folder.st_uid == ::geteuid() || folder.st_uid == 0;
  return owned && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The file that `path` names once every symbolic link on the way is followed; it need not
// exist yet. Fails as the opening when the links loop, one cannot be read, or one may not be
// followed (EPERM, with the reason in words).
base::Result<std::string> FollowLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      return path;
    }
    if (!MayFollow(path, info.st_uid)) {
      return base::Failure{base::Step::kOpen, EPERM, kForeignLinkRefused};
    }
    std::vector<char> buffer(PATH_MAX);
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) {
      return base::FileFailure(base::Step::kOpen, errno);
    }
    if (static_cast<std::size_t>(length) == buffer.size()) {
      return base::FileFailure(base::Step::kOpen, ENAMETOOLONG);
    }
    std::string named(buffer.data(), static_cast<std::size_t>(length));
    path = named.starts_with('/') ? named : InFolder(FolderOf(path), named);
  }
  return base::FileFailure(base::Step::kOpen, ELOOP);
}

// The backup of the file that `path` leads to: beside that file, named as `backup` is
// named beside `path` ("<name>.bak" stays "<target's name>.bak").
std::string BackupBeside(const std::string& path, const std::string& backup,
                         const std::string& target) {
  if (target == path) {
    return backup;
  }
  if (backup.starts_with(path)) {
    return target + backup.substr(path.size());
  }
  return InFolder(FolderOf(target), NameOf(backup));
}

// Gives `existing` a second, unused name beside `path`; answers whether it did.
bool LinkUnderUnusedName(Context& context, const std::string& existing, const std::string& path,
                         std::string& link) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    link = NextUnusedName(context.replacements, path);
    if (FileOpsOf(context).Link(existing.c_str(), link.c_str())) {
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

// Creates `folder` when it is missing, together with a durable entry in its parent.
bool EnsureFolder(FileOps& ops, const std::string& folder) {
  if (folder.empty() || IsFolder(folder)) {
    return true;
  }
  return ops.MakeFolder(folder.c_str()) && ops.SyncFolder(SyncTarget(FolderOf(folder)));
}

// A copy for filesystems without hard links; reads the whole old file. Like any second name
// it is a convenience (see SecondNameOfOld), so a copy that fails only leaves the older
// backup. It takes the old file's group and mode, as a second name of it would have them.
bool CopyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    return false;
  }
  AtomicFile copy(to);
  copy.TakeAccessOf(from);
  return copy.Open().ok() && copy.Write(bytes.data(), bytes.size()).ok() && copy.Commit().ok();
}

}  // namespace

AtomicFile::AtomicFile(std::string path, std::optional<std::string> backup_path)
    : context_(context()), path_(std::move(path)), backup_path_(std::move(backup_path)) {
  if (!context_.new_files_like.empty()) {
    model_path_ = context_.new_files_like;
  }
  const std::lock_guard<std::mutex> lock(replacements_mutex);
  context_.replacements.open.push_back(this);
}

AtomicFile::~AtomicFile() {
  Abandon();
  const std::lock_guard<std::mutex> lock(replacements_mutex);
  std::erase(context_.replacements.open, this);
}

void AbandonUnfinishedSaves() {
  for (AtomicFile* file : context().replacements.open) {
    file->Abandon();
  }
}

void EndRemovingUnfinishedSaves(int status) {
  // Held to the end: the program's thread takes no further step of a replacement meanwhile,
  // so each new file is either removed here or already in place. The end is a kill's, with
  // no exit-time work, as the program's thread may be anywhere in a save.
  replacements_mutex.lock();
  for (const AtomicFile* file : context().replacements.open) {
    if (!file->temporary_.empty()) {
      ::unlink(file->temporary_.c_str());
    }
  }
  std::_Exit(status);
}

FileOps& AtomicFile::Ops() const {
  return FileOpsOf(context_);
}

int AtomicFile::CreateTemporary(const std::string& path, mode_t mode) {
  const std::lock_guard<std::mutex> lock(replacements_mutex);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = NextUnusedName(context_.replacements, path);
    const int fd = Ops().OpenExclusive(name.c_str(), mode);
    if (fd >= 0) {
      temporary_ = std::move(name);
    }
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

base::Result<void> AtomicFile::Open() {
  transaction_.emplace();
  base::Result<std::string> target = FollowLinks(path_);
  if (!target.ok()) {
    Abandon();
    return target.TakeFailure();
  }
  target_ = std::move(target).value();
  folder_ = FolderOf(target_);
  if (backup_path_) {
    backup_path_ = BackupBeside(path_, *backup_path_, target_);
  }
  if (!EnsureFolder(Ops(), folder_)) {
    return Fail(base::Step::kOpen, errno);
  }
  if (base::Result<void> learnt = LearnExisting(); !learnt.ok()) {
    return Fail(learnt.step(), learnt.error());
  }
  RemoveStaleTemporaries(Ops(), target_);
  // Private at first: nobody may open the new file before it has the old one's mode.
  const std::optional<FileAccess> model =
      !existing_ && model_path_ ? AccessOf(*model_path_) : std::nullopt;
  fd_ = CreateTemporary(target_, existing_ || model ? 0600 : 0666);
  if (fd_ < 0) {
    return Fail(base::Step::kOpen, errno);
  }
  // Marks the new file as this save's until it is in place (see HeldByALiveSave); nobody
  // else has it open yet, so the lock is free.
  claim_fd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (claim_fd_ >= 0) {
    ::flock(claim_fd_, LOCK_EX | LOCK_NB);
  }
  if (existing_ &&
      !Ops().SetOwnerAndMode(fd_, existing_->owner, existing_->group, existing_->mode)) {
    return Fail(base::Step::kOpen, errno);
  }
  // A model gives its group and its read and write bits, never its owner.
  if (model &&
      !Ops().SetOwnerAndMode(fd_, static_cast<uid_t>(-1), model->group, model->mode & 0666)) {
    return Fail(base::Step::kOpen, errno);
  }
  return base::Ok();
}

// Fails at kOpen when there is a file this process could not have opened for writing: the
// errno of that opening, or EISDIR or EINVAL for a folder or another kind of file that
// opened all the same.
base::Result<void> AtomicFile::LearnExisting() {
  existing_.reset();
  const int fd = Ops().OpenExisting(target_.c_str());
  if (fd < 0) {
    return errno == ENOENT ? base::Ok() : base::FileFailure(base::Step::kOpen, errno);
  }
  struct stat info;
  const int looked = ::fstat(fd, &info);
  const int error = looked != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  ::close(fd);
  if (looked != 0 || !S_ISREG(info.st_mode)) {
    return base::FileFailure(base::Step::kOpen, error);
  }
  existing_ = Ownership{info.st_uid, info.st_gid, static_cast<mode_t>(info.st_mode & 07777)};
  return base::Ok();
}

base::Result<void> AtomicFile::Write(const char* data, std::size_t size) {
  if (fd_ < 0) {
    return Fail(base::Step::kWrite, ECANCELED);
  }
  if (!Ops().Write(fd_, data, size)) {
    return Fail(base::Step::kWrite, errno);
  }
  return base::Ok();
}

base::Result<void> AtomicFile::ReadBack(off_t offset, char* data, std::size_t size) const {
  if (fd_ < 0) {
    return base::FileFailure(base::Step::kWrite, ECANCELED);
  }
  while (size > 0) {
    const ssize_t got = ::pread(fd_, data, size, offset);
    if (got <= 0) {
      return base::FileFailure(base::Step::kWrite, got == 0 ? EIO : errno);
    }
    data += got;
    size -= static_cast<std::size_t>(got);
    offset += got;
  }
  return base::Ok();
}

base::Result<void> AtomicFile::Commit() {
  if (fd_ < 0) {
    return Fail(base::Step::kWrite, ECANCELED);
  }
  if (!Ops().Sync(fd_)) {
    return Fail(base::Step::kWrite, errno);
  }
  int fd = std::exchange(fd_, -1);
  if (!Ops().Close(fd)) {
    return Fail(base::Step::kClose, errno);
  }
  // A writer whose lock file someone removed may no longer be the only writer: whatever it
  // wrote stays out of place rather than over another writer's work.
  if (LockLostFor(path_)) {
    return Fail(base::Step::kClose, ENOLCK);
  }
  // The old file gets its second name before the new one takes its place, and that name
  // becomes the backup only once it has: a save that fails leaves the backup as it was.
  const std::string second_name = backup_path_ ? SecondNameOfOld() : std::string();
  if (!PutInPlace()) {
    const int error = errno;
    if (!second_name.empty()) {
      Ops().Remove(second_name.c_str());
    }
    return Fail(base::Step::kClose, error);
  }
  const base::Result<void> kept = second_name.empty() ? base::Ok() : KeepBackup(second_name);
  ReleaseClaim();
  // The new file is in place now; a folder that cannot be synced leaves the save undurable,
  // which the user must hear about.
  if (!Ops().SyncFolder(SyncTarget(folder_))) {
    return Fail(base::Step::kClose, errno);
  }
  transaction_.reset();
  return kept;
}

// The error is taken before the clean-up, whose calls may change errno.
base::Result<void> AtomicFile::Fail(base::Step step, int error) {
  Abandon();
  return base::FileFailure(step, error);
}

void AtomicFile::Abandon() {
  if (fd_ >= 0) {
    Ops().Close(std::exchange(fd_, -1));
  }
  {
    const std::lock_guard<std::mutex> lock(replacements_mutex);
    if (!temporary_.empty()) {
      Ops().Remove(temporary_.c_str());
      temporary_.clear();
    }
  }
  ReleaseClaim();
  transaction_.reset();
}

bool AtomicFile::PutInPlace() {
  const std::lock_guard<std::mutex> lock(replacements_mutex);
  if (!Ops().Rename(temporary_.c_str(), target_.c_str())) {
    return false;
  }
  temporary_.clear();
  return true;
}

void AtomicFile::ReleaseClaim() {
  if (claim_fd_ >= 0) {
    ::close(std::exchange(claim_fd_, -1));
  }
}

// The backup is a convenience: when no second name can be made the save still goes ahead,
// and the older backup, if any, stays. The old file keeps its own name until the new one replaces
// it, and its second name replaces the older backup in one step, so a backup of one
// generation or the other is always there. Answers the second name, empty for none.
std::string AtomicFile::SecondNameOfOld() {
  if (!IsRegularFile(target_)) {
    return std::string();
  }
  const std::string& backup = *backup_path_;
  std::string link;
  if (LinkUnderUnusedName(context_, target_, backup, link)) {
    return link;
  }
  // No hard links here: a copy under the second name instead.
  link = NextUnusedName(context_.replacements, backup);
  return CopyFile(target_, link) ? link : std::string();
}

base::Result<void> AtomicFile::KeepBackup(const std::string& second_name) {
  if (!Ops().Rename(second_name.c_str(), backup_path_->c_str())) {
    // The replaced file stays under its second name, the only place it is now.
    const int error = errno;
    return base::Failure{base::Step::kClose, error,
                         "the previous one could not be kept as " + *backup_path_ + ": " +
                             std::strerror(error) + " (it is still there as " + second_name + ")"};
  }
  // A rename onto another name of the same file (the backup already is the old file, after
  // a save that failed late) does nothing and leaves the second name behind.
  if (IsRegularFile(second_name)) {
    Ops().Remove(second_name.c_str());
  }
  // Second names that an earlier save could not move into place go only now that a newer
  // backup is there.
  RemoveStaleTemporaries(Ops(), *backup_path_);
  return base::Ok();
}

base::Result<void> SaveFileAtomically(const std::string& path, std::span<const char> bytes,
                                      std::optional<std::string> backup_path) {
  AtomicFile file(path, std::move(backup_path));
  if (base::Result<void> opened = file.Open(); !opened.ok()) {
    return opened;
  }
  if (base::Result<void> written = file.Write(bytes.data(), bytes.size()); !written.ok()) {
    return written;
  }
  return file.Commit();
}

}  // namespace store
