// The tool's way to the catalogue: the data file of a Zandrel folder, read and replaced
// through the store, so the tool and the program share one reader and one writer of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "store/catalogue_lock.h"
#include "store/program_info.h"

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

}  // namespace data_tool
