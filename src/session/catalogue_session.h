// The catalogue of one run, from the start of the main menu to its end: where it came from
// (the data file, or the unsaved changes a termination signal kept), what the data file was
// when the two last matched, what a termination signal keeps, and the save at Quit.
#pragma once

#include <optional>

#include "platform/termination.h"
#include "store/catalogue_merge.h"
#include "store/data_file_digests.h"
#include "store/saved_state.h"

namespace store {
struct program_info;
}

namespace session {

// Data counts as present only when the flag is 1 and the catalogue holds a record.
bool DataPresent(const store::program_info* first, int have_data);

class CatalogueSession {
 public:
  // Loads the catalogue: the unsaved changes a termination signal kept, when the user wants
  // them back, else the data file when there is one. From then on, until the session ends,
  // a termination signal keeps what the data file does not hold.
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
  // Whether the kept unsaved changes are now the catalogue: there were some, the user
  // wanted them back and they could be read.
  bool RestoreKeptChanges();
  void LoadDataFile();
  // What a termination signal leaves: no half-written new file, and the catalogue kept
  // beside the data file when it holds changes the data file does not.
  void KeepWhatIsUnsaved() const;

  // The data file is now what the catalogue holds: after a load or a save.
  void MatchedDataFile();
  // What follows a save in place: the kept changes are in the data file now. Answers true.
  bool Saved();
  // Whether the data file holds other records than when it last matched the catalogue. A
  // file removed meanwhile holds no records of anyone's to keep, so it counts as unchanged.
  bool DataFileChanged() const;
  // Merges the data file as it is now into the catalogue; the lock must be held.
  store::CatalogueMerge MergeDataFile();

  // The records of the data file when it last matched the catalogue: the merge's base.
  store::DataFileDigests matched_;
  store::program_info* first_ = nullptr;
  int have_data_ = 0;
  store::SavedState saved_;
  // Set once the catalogue is loaded, so a signal during the load keeps nothing half-read;
  // ended before the catalogue is freed.
  std::optional<platform::TerminationWork> keep_unsaved_;
};

}  // namespace session
