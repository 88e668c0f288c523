// The catalogue of one run, from the start of the main menu to its end: where it came from
// (the data file, or the unsaved changes a termination signal kept), what the data file was
// when the two last matched, what a termination signal keeps, and the save at Quit.
#pragma once

#include <optional>
#include <vector>

#include "platform/termination.h"
#include "store/catalogue_merge.h"
#include "store/data_file_digests.h"
#include "store/saved_state.h"
#include "store/unsaved_changes.h"

namespace store {
struct program_info;
}

namespace session {

// Data counts as present only when the flag is 1 and the catalogue holds a record.
bool DataPresent(const store::program_info* first, int have_data);

class CatalogueSession {
 public:
  // Loads the catalogue: the data file when there is one, or the copies of unsaved changes
  // earlier runs left, each as the user wants it back (merged with what the data file gained
  // since it was made) or set aside. From then on, until the session ends, a termination
  // signal, a lost display or a failed save keeps what the data file does not hold.
  CatalogueSession();
  // Frees the catalogue, however the run ends.
  ~CatalogueSession();
  CatalogueSession(const CatalogueSession&) = delete;
  CatalogueSession& operator=(const CatalogueSession&) = delete;

  // The catalogue and the data-present flag, for the screens that read or change them.
  store::program_info*& first() { return first_; }
  int& have_data() { return have_data_; }
  bool DataPresent() const { return session::DataPresent(first_, have_data_); }

  // Replaces the data file with the catalogue, as Quit→Yes does, holding the writers' lock
  // from the check to the write. When another writer changed the data file since the
  // catalogue was loaded from it or last saved to it, asks first whether to merge the
  // changes; Yes merges the other writer's changes into the catalogue and says how it went,
  // No answers false with nothing written.
  bool Save();

  // Runs the creation of a new data file; when one was written, the catalogue becomes its
  // records.
  void Create();

 private:
  // Answers have_data for the catalogue now in memory.
  int Open();
  // Offers one copy of unsaved changes; answers whether it is now part of the catalogue
  // (the user wanted it back and it could be read). `first_copy`: no copy is restored yet.
  bool RestoreKeptChanges(const store::FoundCopy& copy, bool first_copy);
  void LoadDataFile();
  // What the end of a run leaves: no half-written new file, and the catalogue kept as this
  // run's copy when it holds changes the data file does not. Answers whether what had to be
  // kept is kept; standard error says where when it went elsewhere than data/.
  bool KeepWhatIsUnsaved() const;

  // The data file is now what the catalogue holds: after a load or a save.
  void MatchedDataFile();
  // What follows a save in place: the kept changes are in the data file now. Answers true.
  bool Saved();
  // Whether the data file holds other records than when it last matched the catalogue. A
  // file removed meanwhile holds no records of anyone's to keep, so it counts as unchanged.
  bool DataFileChanged() const;
  // Merges the data file as it is now into the catalogue; the lock must be held.
  store::CatalogueMerge MergeDataFile();
  // Merges the list at `theirs_first` (taken over) into the catalogue, both changed from
  // the version whose records are `base`.
  store::CatalogueMerge MergeWith(const std::vector<store::RecordDigest>& base,
                                  store::program_info* theirs_first);

  // The records of the data file when it last matched the catalogue: the merge's base.
  store::DataFileDigests matched_;
  store::program_info* first_ = nullptr;
  int have_data_ = 0;
  store::SavedState saved_;
  // The copies of unsaved changes that went into the catalogue: removed once a save or this
  // run's own copy holds what they hold.
  std::vector<store::FoundCopy> restored_copies_;
  // Set once the catalogue is loaded, so a signal during the load keeps nothing half-read;
  // ended before the catalogue is freed.
  std::optional<platform::TerminationWork> keep_unsaved_;
};

}  // namespace session
