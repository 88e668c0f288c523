// What the data file was when the catalogue in memory last matched it (it was loaded from
// the file or saved to it): so the program can tell whether the catalogue holds changes the
// disk does not, and what the records were then, to tell whether another program changed
// the file meanwhile and to merge with it.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "store/data_file_digests.h"
#include "store/record_digest_array.h"

namespace store {

// What the data file was when the catalogue last matched it, and whether the catalogue has
// changed since: every Add, edit and Remove says so, so telling costs nothing however large
// the catalogue is.
class SavedState {
 public:
  // The catalogue now matches the data file: it was just loaded from it or saved to it,
  // `digests` are the digests of its records, in order, and `size` its bytes.
  void Matched(RecordDigestArray digests, std::uint64_t size);
  // The catalogue holds changes that no data file holds: it came from the kept unsaved
  // changes.
  void Restored();
  // This run wrote the data file with records other than the catalogue's (Create).
  void FileWritten();
  // The data file is now `file` (its digests), though the catalogue does not match it: the
  // base of a later merge after a restore or a Create, the change left as it is.
  void BaseIs(DataFileDigests file);
  // An Add, edit or Remove changed the catalogue.
  void Changed() { changed_ = true; }

  // Whether the catalogue differs from what was last loaded or saved.
  bool HasUnsavedChanges() const { return changed_; }
  // Whether the catalogue came from the kept unsaved changes and is not saved yet.
  bool restored() const { return restored_; }
  // The digests of the data file's records when it last matched the catalogue, for a merge
  // with the data file as another program left it; empty when there was none.
  std::span<const RecordDigest> matched_digests() const { return digests_.view(); }
  // Whether there was a data file then, and its bytes.
  bool matched_file_existed() const { return file_existed_; }
  std::uint64_t matched_size() const { return size_; }

 private:
  RecordDigestArray digests_;
  bool file_existed_ = false;
  std::uint64_t size_ = 0;
  // Read by the termination signal's last work, which may run on the signal watcher's thread.
  std::atomic<bool> changed_ = false;
  bool restored_ = false;
};

}  // namespace store
