// Loading and saving the catalogue for the tool, over the store's record codec and its
// atomic replacement of the data file.
#include "data_tool/catalogue_file.h"
#include "data_tool/signal_hold.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

}  // namespace

DataFile::DataFile(const std::string& folder)
    : path(InFolder(folder, store::kDataFilePath)),
      backup(InFolder(folder, store::kDataBackupPath)),
      of_catalogue(true) {}

DataFile::DataFile(std::string file_path, std::string backup_path)
    : path(std::move(file_path)), backup(std::move(backup_path)) {}

base::Result<void> ReadCatalogue(const DataFile& file, LoadedCatalogue& loaded) {
  // Only a regular file is opened, so a FIFO or a device never makes the tool wait.
  struct stat info;
  if (::stat(file.path.c_str(), &info) != 0) {
    return base::Failure{base::Step::kOpen, errno, Reason(errno)};
  }
  if (!S_ISREG(info.st_mode)) {
    return base::Fail(S_ISDIR(info.st_mode) ? "is a folder, not a data file"
                                            : "is not a regular file, so not a data file");
  }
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
      return base::Failure{base::Step::kRead, result.error(),
                           "reading record " + std::to_string(loaded.records.size() + 1) +
                               " failed (" + Reason(result.error()) + ")"};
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
  const auto before = FileIdentity(file.path);
  struct stat old_file;
  const bool had_file = ::stat(file.path.c_str(), &old_file) == 0;
  const char* backup_path = file.backup.empty() ? nullptr : file.backup.c_str();
  // The store writes the new file and puts it in place in one call: from here a signal
  // waits for the result, so that the exit status tells whether the data file was replaced.
  HoldSignalsUntilTold();
  store::RecordDigestArray written;
  base::Result<void> result = store::WriteDataFile(records.empty() ? nullptr : records.data(),
                                                   written, file.path.c_str(), backup_path);
  if (!result.ok()) {
    return base::Fail(SaveFailure(result.failure(), FileIdentity(file.path) != before));
  }
  if (file.of_catalogue) {
    store::NoteOwnWrite(file.path, backup_path, written.view());
  }
  // The backup is the old file under a second name, or a copy of it when no second name
  // could be made.
  struct stat backup;
  return SavedCatalogue{
      .backup_kept = had_file && ::stat(file.backup.c_str(), &backup) == 0 &&
                     S_ISREG(backup.st_mode) &&
                     ((backup.st_dev == old_file.st_dev && backup.st_ino == old_file.st_ino) ||
                      backup.st_size == old_file.st_size)};
}

}  // namespace data_tool
