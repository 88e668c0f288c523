// What the data file was when the catalogue in memory last matched it (it was loaded from
// the file or saved to it): so the program can tell whether the catalogue holds changes the
// disk does not, and whether another program put a different file in its place meanwhile.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace store {

struct program_info;

// Which file a path names, and in what state: a save by another program puts another file
// in its place, an edit in place changes its size or its time.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;

  bool operator==(const FileIdentity&) const = default;
};

// The identity of `path` now; `exists` is false when there is nothing there.
FileIdentity IdentifyFile(const char* path);

// A digest of the records of a list as the data file holds them, in order.
std::uint64_t CatalogueDigest(const program_info* first);

class SavedState {
 public:
  // The list at `first` now matches the data file: it was just loaded or saved.
  void Matched(const program_info* first);
  // The list holds changes that no data file holds: it came from the kept unsaved changes.
  void Restored();
  // This run wrote the data file with records other than the list's (Create).
  void FileWritten();

  // Whether the list at `first` differs from what was last loaded or saved.
  bool HasUnsavedChanges(const program_info* first) const;
  // Whether the data file is no longer the one loaded or last saved.
  bool DataFileReplaced() const;
  // Whether the catalogue came from the kept unsaved changes and is not saved yet.
  bool restored() const { return restored_; }

 private:
  FileIdentity file_;
  std::optional<std::uint64_t> digest_;
  bool restored_ = false;
};

}  // namespace store
