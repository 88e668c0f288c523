// The tool's way to the catalogue: the data file of a Zandrel folder, read and replaced
// through the store, so the tool and the program share one reader and one writer of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
};

struct LoadedCatalogue {
  std::vector<store::program_info> records;  // in file order; links unused
  std::uint64_t extra_bytes = 0;             // a piece shorter than a record at the end
  bool missing = false;                      // there is no data file (no error by itself)
  std::optional<std::string> error;          // why the file could not be read, if so
  bool unreadable = false;  // it was opened, but reading stopped at a failure (`error`)
};

// Reads every whole record of the data file.
LoadedCatalogue LoadCatalogue(const DataFile& file);

// Whether two readings of a data file found the same file: both none, or the same records
// byte for byte and the same piece of a record after them.
bool SameRecords(const LoadedCatalogue& a, const LoadedCatalogue& b);

// Takes the writers' lock of the data file (see store/catalogue_lock.h), waiting a few
// seconds for another writer to finish; answers why it could not.
std::optional<std::string> LockForWriting(const DataFile& file, store::CatalogueLock& lock);

// Replaces the data file with `records` the way the program saves: a new file beside the
// old one put in its place in one step, the old one kept as the backup. Answers why it
// failed, if it did; the data file is then as it was. Sets the records' links.
// `backup_kept` tells whether the backup now holds the file that was replaced: making it
// may fail (the backup's name taken by a folder, say) without stopping the save.
std::optional<std::string> SaveCatalogue(const DataFile& file,
                                         std::vector<store::program_info>& records,
                                         bool& backup_kept);

}  // namespace data_tool
