// The tool's way to the catalogue: the data file of a Zandrel folder, read and replaced
// through the store, so the tool and the program share one reader and one writer of it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "store/atomic_file.h"
#include "store/catalogue_lock.h"
#include "store/program_info.h"
#include "store/record_digest.h"

namespace data_tool {

// The data file of the Zandrel folder `folder` ("" or "." for the current one), and its
// backup, under the names messages show.
struct DataFile {
  explicit DataFile(const std::string& folder);
  // The data file at `file_path` itself (a copy, a version from git), with `backup_path`
  // beside it ("" for none).
  DataFile(std::string file_path, std::string backup_path);
  std::string path;
  std::string backup;
  // A catalogue's own data file: its writes are this machine's versions of the catalogue
  // (see store/common_ancestor.h), which a file given by its path is not.
  bool of_catalogue = false;
};

struct LoadedCatalogue {
  std::vector<store::program_info> records;  // in file order; links unused
  std::uint64_t extra_bytes = 0;             // a piece shorter than a record at the end
  bool missing = false;                      // there is no data file (see LoadCatalogueIfAny)
};

// Reads every whole record of the data file into `loaded`; a failure says why in words.
// When reading stopped part way (StoppedWhileReading), the records before the failure are
// in `loaded`, for check to look at.
base::Result<void> ReadCatalogue(const DataFile& file, LoadedCatalogue& loaded);
bool StoppedWhileReading(const base::Result<void>& read);

// The records of the data file, or why they could not be read.
base::Result<LoadedCatalogue> LoadCatalogue(const DataFile& file);
// The same, except that no data file at all is an empty catalogue marked `missing`: what an
// import adds to.
base::Result<LoadedCatalogue> LoadCatalogueIfAny(const DataFile& file);

// Whether two readings of a data file found the same file: both none, or the same records
// byte for byte and the same piece of a record after them.
bool SameRecords(const LoadedCatalogue& a, const LoadedCatalogue& b);

// Takes the writers' lock of the data file (see store/catalogue_lock.h), waiting a few
// seconds for another writer to finish; a failure says why it could not.
base::Result<void> LockForWriting(const DataFile& file, store::CatalogueLock& lock);

struct SavedCatalogue {
  // Whether the backup now holds the file that was replaced: making it may fail (the
  // backup's name taken by a folder, say) without stopping the save.
  bool backup_kept = false;
};

// Replaces the data file with `records` the way the program saves: a new file beside the
// old one put in its place in one step, the old one kept as the backup. On a failure,
// which says why, the data file is as it was. Sets the records' links.
base::Result<SavedCatalogue> SaveCatalogue(const DataFile& file,
                                           std::vector<store::program_info>& records);

// What tells one version of a file from a later one without reading it: a writer that
// replaces the data file makes a new file, and one that changes it in place changes its
// times.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// The data file as a streaming import meets it, its records not held: their digests in file
// order, the piece of a record after them, and the stamp of the version read.
struct CatalogueDigests {
  std::vector<store::RecordDigest> records;
  std::uint64_t extra_bytes = 0;
  bool missing = false;
  std::optional<FileStamp> stamp;  // none when missing
};

// Whole records of the data file, a piece at a time, their link areas zeroed.
using RecordPieces = std::function<void(std::span<const char>)>;

// Reads the data file's records a piece at a time, digesting each and handing the pieces to
// `pieces` when given; failures say why as LoadCatalogueIfAny's do, and no data file is an
// empty catalogue marked `missing`.
base::Result<CatalogueDigests> ScanCatalogue(const DataFile& file,
                                             const RecordPieces& pieces = nullptr);

// Whether two scans found the same records and the same piece of a record after them.
bool SameRecords(const CatalogueDigests& a, const CatalogueDigests& b);

// Whether the data file is still the very version `scanned` read (or still missing).
bool StampUnchanged(const DataFile& file, const CatalogueDigests& scanned);

// A new data file written a record at a time while the records arrive, put in place as
// SaveCatalogue puts its file: its memory is a piece of records, whatever their number. A
// failure of a step before PutInPlace is kept rather than answered, so that the import goes
// on checking its input, tells what is wrong with that first, and tells the failure where
// the file would have been put in place; the new file is removed at once all the same. A
// new file dropped before it is in place is removed, and so is the data file's folder when
// Open made it and nothing else is in it.
class NewDataFile {
 public:
  explicit NewDataFile(const DataFile& file);
  ~NewDataFile();
  NewDataFile(const NewDataFile&) = delete;
  NewDataFile& operator=(const NewDataFile&) = delete;

  void Open();
  // One encoded record, or whole records one after another.
  void Add(const char* record) { AddRecords(std::span<const char>(record, store::kRecordSize)); }
  void AddRecords(std::span<const char> records);
  std::uint64_t Records() const { return records_; }
  // Reads back `count` records from the one numbered `first` (from 0) into `into`.
  base::Result<void> ReadBack(std::uint64_t first, std::size_t count, char* into);
  // The first failure of a step so far (kept by Open, AddRecords or ReadBack).
  const base::Result<void>& Kept() const { return kept_; }
  // Puts the new file in place of the data file, as SaveCatalogue does, noting `written`,
  // the digests of its records, as this machine's write; a kept failure is answered here,
  // in the words SaveCatalogue uses. From here a signal waits for the result.
  base::Result<SavedCatalogue> PutInPlace(std::span<const store::RecordDigest> written);

 private:
  void Keep(base::Result<void> result);
  void Flush();

  const DataFile& file_;
  store::AtomicFile new_file_;
  std::vector<char> piece_;
  std::uint64_t records_ = 0;
  base::Result<void> kept_;
};

}  // namespace data_tool
