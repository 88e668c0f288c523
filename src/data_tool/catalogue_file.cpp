// Loading and saving the catalogue for the tool, over the store's record codec and its
// atomic replacement of the data file.
#include "data_tool/catalogue_file.h"
#include "data_tool/signal_hold.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "store/catalogue.h"
#include "store/common_ancestor.h"
#include "store/record_digest_array.h"

namespace data_tool {

namespace {

std::string InFolder(const std::string& folder, const char* path) {
  if (folder.empty() || folder == ".") {
    return path;
  }
  std::string joined = folder;
  if (!joined.ends_with('/')) {
    joined += '/';
  }
  return joined + path;
}

std::string Reason(int error) {
  return std::strerror(error);
}

// Which file stands at `path`: its device and inode, or nothing when there is none.
std::optional<std::pair<dev_t, ino_t>> FileIdentity(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return std::make_pair(info.st_dev, info.st_ino);
}

// The message for a failed save. The last steps, keeping the backup and syncing the folder,
// fail after the new file took the old one's place: then the data file has changed, and the
// user must know. A failure the store put in words (a link it refused, a backup it could not
// keep) says its own reason.
std::string SaveFailure(const base::Failure& failure, bool replaced) {
  const std::string& words = failure.message;
  if (replaced) {
    return !words.empty() ? "the new data file is in place; " + words
                          : "the new data file is in place but may not be on the disk yet (" +
                                Reason(failure.error) + ")";
  }
  if (!words.empty()) {
    return words + "; nothing was written";
  }
  const char* step = failure.step == base::Step::kOpen ? "could not create the new data file"
                     : failure.step == base::Step::kWrite
                         ? "could not write the new data file"
                         : "could not put the new data file in place";
  return std::string(step) + " (" + Reason(failure.error) + "); the data file is unchanged";
}

// Only a regular file is read as the data file, so a FIFO or a device never makes the tool
// wait.
base::Result<void> LookAtDataFile(const DataFile& file, struct stat& info) {
  if (::stat(file.path.c_str(), &info) != 0) {
    return base::Failure{base::Step::kOpen, errno, Reason(errno)};
  }
  if (!S_ISREG(info.st_mode)) {
    return base::Fail(S_ISDIR(info.st_mode) ? "is a folder, not a data file"
                                            : "is not a regular file, so not a data file");
  }
  return base::Ok();
}

base::Failure ReadingFailed(std::size_t records_read, int error) {
  return base::Failure{
      base::Step::kRead, error,
      "reading record " + std::to_string(records_read + 1) + " failed (" + Reason(error) + ")"};
}

// The data file as it stands before its replacement, for telling afterwards whether the
// backup holds it.
struct Replaced {
  std::optional<std::pair<dev_t, ino_t>> identity;
  bool had_file = false;
  struct stat old_file {};
};

Replaced BeforeReplacing(const DataFile& file) {
  Replaced before;
  before.identity = FileIdentity(file.path);
  before.had_file = ::stat(file.path.c_str(), &before.old_file) == 0;
  return before;
}

// The backup is the old file under a second name, or a copy of it when no second name
// could be made.
bool BackupKept(const DataFile& file, const Replaced& before) {
  struct stat backup;
  return before.had_file && ::stat(file.backup.c_str(), &backup) == 0 && S_ISREG(backup.st_mode) &&
         ((backup.st_dev == before.old_file.st_dev && backup.st_ino == before.old_file.st_ino) ||
          backup.st_size == before.old_file.st_size);
}

const char* BackupPathOf(const DataFile& file) {
  return file.backup.empty() ? nullptr : file.backup.c_str();
}

std::optional<std::string> OptionalBackupOf(const DataFile& file) {
  return file.backup.empty() ? std::nullopt : std::optional<std::string>(file.backup);
}

FileStamp StampOf(const struct stat& info) {
  return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                   static_cast<std::uint64_t>(info.st_size),
                   info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec,
                   info.st_ctim.tv_sec * 1'000'000'000LL + info.st_ctim.tv_nsec};
}

// Records are read and written in pieces of this many: few system calls, and a piece stays
// in the processor's cache while it is digested and copied.
constexpr std::size_t kRecordsPerPiece = 8192;
constexpr std::size_t kPieceBytes = kRecordsPerPiece * store::kRecordSize;

// Digests the whole records of `piece`, zeroes their link areas (a file of another program
// may have left something there) and hands them on.
void TakePiece(std::span<char> piece, CatalogueDigests& scanned, const RecordPieces& pieces) {
  for (std::size_t at = 0; at < piece.size(); at += store::kRecordSize) {
    scanned.records.push_back(store::DigestRecord(piece.data() + at));
    std::memset(piece.data() + at + store::kTextSize, 0, store::kLinkAreaSize);
  }
  if (pieces) {
    pieces(piece);
  }
}

// Reads the open data file `fd` to its end into `scanned`.
base::Result<void> ScanRecords(int fd, CatalogueDigests& scanned, const RecordPieces& pieces) {
  const std::unique_ptr<char[]> piece(new char[kPieceBytes]);
  std::size_t held = 0;  // bytes of `piece` read and not yet taken
  for (;;) {
    const ssize_t got = ::read(fd, piece.get() + held, kPieceBytes - held);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return ReadingFailed(scanned.records.size(), errno);
    }
    held += static_cast<std::size_t>(got);
    const std::size_t whole = held - held % store::kRecordSize;
    if (got == 0 || held == kPieceBytes) {
      TakePiece(std::span<char>(piece.get(), whole), scanned, pieces);
      if (got == 0) {
        scanned.extra_bytes = held - whole;
        return base::Ok();
      }
      held = 0;
    }
  }
}

}  // namespace

DataFile::DataFile(const std::string& folder)
    : path(InFolder(folder, store::kDataFilePath)),
      backup(InFolder(folder, store::kDataBackupPath)),
      of_catalogue(true) {}

DataFile::DataFile(std::string file_path, std::string backup_path)
    : path(std::move(file_path)), backup(std::move(backup_path)) {}

base::Result<void> ReadCatalogue(const DataFile& file, LoadedCatalogue& loaded) {
  struct stat info;
  TRY(LookAtDataFile(file, info));
  store::program_info* first = nullptr;
  base::Result<void> result = store::ReadDataFile(first, file.path.c_str());
  loaded.records.reserve(static_cast<std::size_t>(info.st_size) / store::kRecordSize);
  for (const store::program_info* node = first; node != nullptr; node = node->next) {
    loaded.records.push_back(*node);
    loaded.records.back().prev = loaded.records.back().next = nullptr;
  }
  store::Remove(first);
  switch (result.step()) {
    case base::Step::kNone:
      loaded.extra_bytes = static_cast<std::uint64_t>(info.st_size) % store::kRecordSize;
      return base::Ok();
    case base::Step::kRead:
      return ReadingFailed(loaded.records.size(), result.error());
    case base::Step::kClose:
      return base::Failure{base::Step::kClose, result.error(),
                           "closing the file failed (" + Reason(result.error()) + ")"};
    default:
      // Not kOpen: only the look at the file above tells that there is none.
      return base::Failure{base::Step::kOther, result.error(), Reason(result.error())};
  }
}

bool StoppedWhileReading(const base::Result<void>& read) {
  return read.step() == base::Step::kRead || read.step() == base::Step::kClose;
}

base::Result<LoadedCatalogue> LoadCatalogue(const DataFile& file) {
  LoadedCatalogue loaded;
  TRY(ReadCatalogue(file, loaded));
  return loaded;
}

base::Result<LoadedCatalogue> LoadCatalogueIfAny(const DataFile& file) {
  base::Result<LoadedCatalogue> loaded = LoadCatalogue(file);
  if (loaded.step() == base::Step::kOpen && loaded.error() == ENOENT) {
    LoadedCatalogue none;
    none.missing = true;
    return none;
  }
  return loaded;
}

bool SameRecords(const LoadedCatalogue& a, const LoadedCatalogue& b) {
  return a.missing == b.missing && a.extra_bytes == b.extra_bytes &&
         std::equal(a.records.begin(), a.records.end(), b.records.begin(), b.records.end(),
                    [](const store::program_info& x, const store::program_info& y) {
                      return store::EncodeRecord(x) == store::EncodeRecord(y);
                    });
}

base::Result<void> LockForWriting(const DataFile& file, store::CatalogueLock& lock) {
  const base::Result<void> locked = lock.Acquire(file.path);
  if (locked.ok()) {
    return base::Ok();
  }
  if (locked.error() == EWOULDBLOCK) {
    return base::Fail("another program kept the catalogue locked for writing (" +
                      store::LockPathOf(file.path) + ") for " +
                      std::to_string(store::kLockPatience.count() / 1000) + " seconds");
  }
  return base::Fail("cannot take the writers' lock " + store::LockPathOf(file.path) + " (" +
                    Reason(locked.error()) + ")");
}

base::Result<SavedCatalogue> SaveCatalogue(const DataFile& file,
                                           std::vector<store::program_info>& records) {
  // The store writes a linked list: the records are linked where they are.
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].prev = i > 0 ? &records[i - 1] : nullptr;
    records[i].next = i + 1 < records.size() ? &records[i + 1] : nullptr;
  }
  const Replaced before = BeforeReplacing(file);
  // The store writes the new file and puts it in place in one call: from here a signal
  // waits for the result, so that the exit status tells whether the data file was replaced.
  HoldSignalsUntilTold();
  store::RecordDigestArray written;
  base::Result<void> result = store::WriteDataFile(records.empty() ? nullptr : records.data(),
                                                   written, file.path.c_str(), BackupPathOf(file));
  if (!result.ok()) {
    return base::Fail(SaveFailure(result.failure(), FileIdentity(file.path) != before.identity));
  }
  if (file.of_catalogue) {
    store::NoteOwnWrite(file.path, BackupPathOf(file), written.view());
  }
  return SavedCatalogue{.backup_kept = BackupKept(file, before)};
}

base::Result<CatalogueDigests> ScanCatalogue(const DataFile& file, const RecordPieces& pieces) {
  CatalogueDigests scanned;
  struct stat info;
  if (base::Result<void> looked = LookAtDataFile(file, info); !looked.ok()) {
    if (looked.step() == base::Step::kOpen && looked.error() == ENOENT) {
      scanned.missing = true;
      return scanned;
    }
    return looked.TakeFailure();
  }
  const int fd = ::open(file.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return base::Failure{base::Step::kOther, errno, Reason(errno)};
  }
  // The stamp of the file opened, which a replacement between the look and the opening
  // may have made another than the one looked at.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = errno;
    ::close(fd);
    return base::Failure{base::Step::kOther, error, Reason(error)};
  }
  scanned.stamp = StampOf(info);
  scanned.records.reserve(static_cast<std::size_t>(info.st_size) / store::kRecordSize);
  base::Result<void> read = ScanRecords(fd, scanned, pieces);
  if (::close(fd) != 0 && read.ok()) {
    return base::Failure{base::Step::kClose, errno,
                         "closing the file failed (" + Reason(errno) + ")"};
  }
  TRY(std::move(read));
  return scanned;
}

bool SameRecords(const CatalogueDigests& a, const CatalogueDigests& b) {
  return a.missing == b.missing && a.extra_bytes == b.extra_bytes && a.records == b.records;
}

bool StampUnchanged(const DataFile& file, const CatalogueDigests& scanned) {
  struct stat info;
  if (::stat(file.path.c_str(), &info) != 0) {
    return scanned.missing && errno == ENOENT;
  }
  return scanned.stamp && StampOf(info) == *scanned.stamp;
}

NewDataFile::NewDataFile(const DataFile& file)
    : file_(file), new_file_(file.path, OptionalBackupOf(file)) {}

// A data folder the writing made stays, even when this import wrote nothing: another
// writer may have found it there a moment ago and be about to put its new file in it.
NewDataFile::~NewDataFile() {
  new_file_.Abandon();
}

void NewDataFile::Open() {
  Keep(new_file_.Open());
  piece_.reserve(kPieceBytes);
}

void NewDataFile::Keep(base::Result<void> result) {
  if (kept_.ok() && !result.ok()) {
    kept_ = std::move(result);
    new_file_.Abandon();
  }
}

void NewDataFile::AddRecords(std::span<const char> records) {
  records_ += records.size() / store::kRecordSize;
  if (!kept_.ok()) {
    return;
  }
  if (piece_.size() + records.size() > kPieceBytes) {
    Flush();
  }
  if (records.size() >= kPieceBytes) {
    Keep(new_file_.Write(records.data(), records.size()));
    return;
  }
  piece_.insert(piece_.end(), records.begin(), records.end());
}

void NewDataFile::Flush() {
  if (kept_.ok() && !piece_.empty()) {
    Keep(new_file_.Write(piece_.data(), piece_.size()));
  }
  piece_.clear();
}

base::Result<void> NewDataFile::ReadBack(std::uint64_t first, std::size_t count, char* into) {
  Flush();
  if (kept_.ok()) {
    Keep(new_file_.ReadBack(static_cast<off_t>(first * store::kRecordSize), into,
                            count * store::kRecordSize));
  }
  return kept_;
}

base::Result<SavedCatalogue> NewDataFile::PutInPlace(std::span<const store::RecordDigest> written) {
  const Replaced before = BeforeReplacing(file_);
  HoldSignalsUntilTold();
  Flush();
  if (kept_.ok()) {
    Keep(new_file_.Commit());
  }
  if (!kept_.ok()) {
    return base::Fail(SaveFailure(kept_.failure(), FileIdentity(file_.path) != before.identity));
  }
  if (file_.of_catalogue) {
    store::NoteOwnWrite(file_.path, BackupPathOf(file_), written);
  }
  return SavedCatalogue{.backup_kept = BackupKept(file_, before)};
}

}  // namespace data_tool
