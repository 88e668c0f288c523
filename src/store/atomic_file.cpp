// How a file is replaced safely, step by step:
//   1. follow symbolic links to the file they name: that file is the one replaced, so the
//      links keep working, and its folder holds the new file and the backup;
//   2. create the folder when it is missing (and make its own entry durable);
//   3. open the old file for writing without changing it, so a file this process could
//      not write (read-only, or no regular file at all) is refused as it always was, and
//      learn its owner, group and mode;
//   4. remove new files that an earlier, killed save left behind;
//   5. create a new file beside the old one under a unique name (exclusive create), private
//      until it has the old file's owner, group and mode (a first file takes the umask);
//   6. write it, push it to the disk, close it;
//   7. give the old file a second name and rename that over the backup, so the old
//      contents stay reachable without ever leaving `path` or the backup missing;
//   8. rename the new file over the old one in one step and sync the folder.
// A failure before step 8 leaves `path` exactly as it was and removes the new file.
#include "store/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "store/file_ops.h"

namespace store {

namespace {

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

// Removes the new files of saves that never finished. One that cannot be removed does no
// harm: the next name is chosen so as not to meet it.
void RemoveStaleTemporaries(const std::string& path) {
  std::string folder = FolderOf(path);
  const std::string stem = TemporaryStem(path);
  std::error_code error;
  std::vector<std::string> stale;
  for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end;
       !error && entry != end; entry.increment(error)) {
    std::string name = entry->path().filename().string();
    if (name.starts_with(stem)) {
      stale.push_back(InFolder(folder, name));
    }
  }
  for (const std::string& temporary : stale) {
    ActiveFileOps().Remove(temporary.c_str());
  }
}

// Names of new files beside `path`: the same stem, this process and a counter, so no two
// names of one run are alike and another process's are never met.
std::string NextUnusedName(const std::string& path) {
  static unsigned counter = 0;
  std::string name = InFolder(FolderOf(path), TemporaryStem(path));
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(++counter);
  return name;
}

constexpr int kNameAttempts = 32;

// The replacements alive in this process, for AbandonUnfinishedSaves.
std::vector<AtomicFile*>& LiveReplacements() {
  static std::vector<AtomicFile*> live;
  return live;
}

// As many links in a row as the system itself follows.
constexpr int kMaxLinkHops = 40;

// The file that `path` names once every symbolic link on the way is followed; it need not
// exist yet. Nothing when the links loop or one cannot be read.
std::optional<std::string> FollowLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      return path;
    }
    std::vector<char> buffer(PATH_MAX);
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0 || static_cast<std::size_t>(length) == buffer.size()) {
      return std::nullopt;
    }
    std::string named(buffer.data(), static_cast<std::size_t>(length));
    path = named.starts_with('/') ? named : InFolder(FolderOf(path), named);
  }
  errno = ELOOP;
  return std::nullopt;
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

// Creates a new file under an unused name; answers its descriptor (or -1) and its name.
int CreateTemporary(const std::string& path, mode_t mode, std::string& temporary) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = NextUnusedName(path);
    int fd = ActiveFileOps().OpenExclusive(temporary.c_str(), mode);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

// Gives `existing` a second, unused name beside `path`; answers whether it did.
bool LinkUnderUnusedName(const std::string& existing, const std::string& path, std::string& link) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    link = NextUnusedName(path);
    if (ActiveFileOps().Link(existing.c_str(), link.c_str())) {
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

// Creates `folder` when it is missing, together with a durable entry in its parent.
bool EnsureFolder(const std::string& folder) {
  if (folder.empty() || IsFolder(folder)) {
    return true;
  }
  return ActiveFileOps().MakeFolder(folder.c_str()) &&
         ActiveFileOps().SyncFolder(SyncTarget(FolderOf(folder)));
}

// A copy for filesystems without hard links; reads the whole old file.
void CopyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.bad()) {
    SaveFileAtomically(to, bytes);
  }
}

}  // namespace

AtomicFile::AtomicFile(std::string path, std::optional<std::string> backup_path)
    : path_(std::move(path)), backup_path_(std::move(backup_path)) {
  LiveReplacements().push_back(this);
}

AtomicFile::~AtomicFile() {
  Abandon();
  std::erase(LiveReplacements(), this);
}

void AbandonUnfinishedSaves() {
  for (AtomicFile* file : LiveReplacements()) {
    file->Abandon();
  }
}

std::optional<char> AtomicFile::Open() {
  transaction_.emplace();
  std::optional<std::string> target = FollowLinks(path_);
  if (!target) {
    return Fail(kOpenFailed);
  }
  target_ = *target;
  folder_ = FolderOf(target_);
  if (backup_path_) {
    backup_path_ = BackupBeside(path_, *backup_path_, target_);
  }
  if (!EnsureFolder(folder_) || !LearnExisting()) {
    return Fail(kOpenFailed);
  }
  RemoveStaleTemporaries(target_);
  // Private at first: nobody may open the new file before it has the old one's mode.
  fd_ = CreateTemporary(target_, existing_ ? 0600 : 0666, temporary_);
  if (fd_ < 0) {
    temporary_.clear();
    return Fail(kOpenFailed);
  }
  if (existing_ &&
      !ActiveFileOps().SetOwnerAndMode(fd_, existing_->owner, existing_->group, existing_->mode)) {
    return Fail(kOpenFailed);
  }
  return std::nullopt;
}

// Answers false when there is a file this process could not have opened for writing.
bool AtomicFile::LearnExisting() {
  existing_.reset();
  const int fd = ActiveFileOps().OpenExisting(target_.c_str());
  if (fd < 0) {
    return errno == ENOENT;
  }
  struct stat info;
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  if (!regular) {
    return false;
  }
  existing_ = Ownership{info.st_uid, info.st_gid, static_cast<mode_t>(info.st_mode & 07777)};
  return true;
}

std::optional<char> AtomicFile::Write(const char* data, std::size_t size) {
  if (fd_ < 0 || !ActiveFileOps().Write(fd_, data, size)) {
    return Fail(kWriteFailed);
  }
  return std::nullopt;
}

std::optional<char> AtomicFile::Commit() {
  if (fd_ < 0 || !ActiveFileOps().Sync(fd_)) {
    return Fail(kWriteFailed);
  }
  int fd = std::exchange(fd_, -1);
  if (!ActiveFileOps().Close(fd)) {
    return Fail(kCloseFailed);
  }
  if (backup_path_) {
    KeepBackup();
  }
  if (!ActiveFileOps().Rename(temporary_.c_str(), target_.c_str())) {
    return Fail(kCloseFailed);
  }
  temporary_.clear();
  // The new file is in place now; a folder that cannot be synced leaves the save undurable,
  // which the user must hear about.
  if (!ActiveFileOps().SyncFolder(SyncTarget(folder_))) {
    return Fail(kCloseFailed);
  }
  transaction_.reset();
  return std::nullopt;
}

std::optional<char> AtomicFile::Fail(char letter) {
  Abandon();
  return letter;
}

void AtomicFile::Abandon() {
  if (fd_ >= 0) {
    ActiveFileOps().Close(std::exchange(fd_, -1));
  }
  if (!temporary_.empty()) {
    ActiveFileOps().Remove(temporary_.c_str());
    temporary_.clear();
  }
  transaction_.reset();
}

// The backup is a convenience: when it cannot be made the save still goes ahead, and the
// older backup, if any, stays. The old file keeps its own name throughout, and its second
// name replaces the older backup in one step, so a backup of one generation or the other is
// always there.
void AtomicFile::KeepBackup() {
  if (!IsRegularFile(target_)) {
    return;
  }
  const std::string& backup = *backup_path_;
  RemoveStaleTemporaries(backup);
  std::string link;
  if (!LinkUnderUnusedName(target_, backup, link)) {
    CopyFile(target_, backup);
    return;
  }
  // A rename onto another name of the same file (the backup already is the old file, after
  // a save that failed late) does nothing and leaves the second name behind.
  const bool moved = ActiveFileOps().Rename(link.c_str(), backup.c_str());
  if (!moved || IsRegularFile(link)) {
    ActiveFileOps().Remove(link.c_str());
  }
}

std::optional<char> SaveFileAtomically(const std::string& path, std::span<const char> bytes,
                                       std::optional<std::string> backup_path) {
  AtomicFile file(path, std::move(backup_path));
  if (auto failed = file.Open()) {
    return failed;
  }
  if (auto failed = file.Write(bytes.data(), bytes.size())) {
    return failed;
  }
  return file.Commit();
}

}  // namespace store
