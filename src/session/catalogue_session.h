// The catalogue of one run, from the start of the main menu to its end: where it came from
// (the data file, or the unsaved changes a termination signal kept), what the data file was
// when the two last matched, what a termination signal keeps, and the save at Quit.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/termination.h"
#include "store/catalogue.h"
#include "store/catalogue_merge.h"
#include "store/record_digest_array.h"
#include "store/unsaved_changes.h"

namespace store {
struct program_info;
struct ListNotes;
}  // namespace store

namespace session {

class EarlyLoad;

class CatalogueSession {
 public:
  // Loads the catalogue: the data file when there is one, or the copies of unsaved changes
  // earlier runs left, each as the user wants it back (merged with what the data file gained
  // since it was made) or set aside. From then on, until the session ends, a termination
  // signal, a lost display or a failed save keeps what the data file does not hold. With
  // `early`, the data file is what that reading read: the catalogue takes it (FinishLoading)
  // at the first step that needs its records, so the menu and the dialogs that come before
  // such a step take input at once.
  explicit CatalogueSession(EarlyLoad* early = nullptr);
  // Frees the catalogue, however the run ends.
  ~CatalogueSession();
  CatalogueSession(const CatalogueSession&) = delete;
  CatalogueSession& operator=(const CatalogueSession&) = delete;

  // Shows what is drawn while the rest of the early reading is waited for (under the disk
  // notice when it lasts), then takes the catalogue it read; a failure is told on a clear
  // screen, as when the menu is drawn after the load. Nothing to do without one.
  void FinishLoading();

  // The catalogue, for the screens that read or change it: its changes set its change mark,
  // which a termination signal then keeps.
  store::Catalogue& catalogue() { return catalogue_; }
  // The records of the data file when it last matched the catalogue, in order: the base
  // of a merge with what another writer saved since.
  std::span<const store::RecordDigest> matched_digests() const {
    return catalogue_.saved().matched_digests();
  }

  // Replaces the data file with the catalogue, as Quit→Yes does, holding the writers' lock
  // from the check to the write. When another writer changed the data file since the
  // catalogue was loaded from it or last saved to it, asks first whether to merge the
  // changes; Yes merges the other writer's changes into the catalogue and says how it went,
  // No answers false with nothing written. A write that takes a while does so under the
  // "Accessing Disk" notice.
  bool Save();

  // Runs the creation of a new data file; when one was written, the catalogue becomes its
  // records.
  void Create();

 private:
  // Answers have_data for the catalogue now in memory.
  int Open(EarlyLoad* early);
  // What the data file was when the catalogue last matched it.
  store::SavedState& saved() { return catalogue_.saved(); }
  const store::SavedState& saved() const { return catalogue_.saved(); }
  // Offers one copy of unsaved changes, unless `for_the_rest` answered for it already (the
  // user's "Restore all" or "Set all aside" at an earlier copy, which the question offers
  // while `more_to_come`); answers whether it is now part of the catalogue (the user wanted
  // it back and it could be read). `first_copy`: no copy is restored yet. A copy whose note
  // says what it started from is merged; one without a usable note, or damaged, only adds
  // its whole records.
  bool RestoreKeptChanges(const store::FoundCopy& copy, bool first_copy, bool more_to_come,
                          std::optional<bool>& for_the_rest);
  // Adds to the catalogue the records of the list at `kept` (taken over) that it does not
  // hold yet, and answers how many.
  std::size_t FoldIn(store::program_info* kept);
  void LoadDataFile();
  // The catalogue is now the list at `first` (taken over), read from the data file with these
  // notes, and matches it.
  void Loaded(store::program_info* first, store::ListNotes& notes);
  // What the end of a run leaves: no half-written new file, and the catalogue kept as this
  // run's copy when it holds changes the data file does not. Answers whether what had to be
  // kept is kept; standard error says where when it went elsewhere than data/.
  bool KeepWhatIsUnsaved() const;

  // The catalogue holds changes the data file does not, yet the data file as it is now
  // becomes the base of a later merge: after a restore, or a Create ended with Cancel.
  void MatchedDataFile();
  // Writes the catalogue to the data file, under the disk notice when it takes a while, and
  // answers the digests of the records written.
  store::RecordDigestArray WriteCatalogue();
  // What follows a save in place: the kept changes are in the data file now, and `written`
  // (the digests of what was saved) the base of a later merge. Answers true.
  bool Saved(store::RecordDigestArray written);
  // What the data file held when it last matched the catalogue: a save in place is made
  // only while it still holds that.
  store::DataFileBase MatchedBase() const;
  // Merges the data file as it is now into the catalogue; the lock must be held.
  store::CatalogueMerge MergeDataFile();
  // Merges the list at `theirs_first` (taken over) into the catalogue, both changed from
  // the version whose records are `base`, digests made with `key`.
  store::CatalogueMerge MergeWith(std::span<const store::RecordDigest> base,
                                  store::program_info* theirs_first, const store::DigestKey& key);

  store::Catalogue catalogue_;
  // The copies of unsaved changes that went into the catalogue: removed once a save or this
  // run's own copy holds what they hold.
  std::vector<store::FoundCopy> restored_copies_;
  // The early reading that holds the catalogue until FinishLoading takes it.
  EarlyLoad* unfinished_ = nullptr;
  // Set once the catalogue is loaded, so a signal during the load keeps nothing half-read;
  // ended before the catalogue is freed.
  std::optional<platform::TerminationWork> keep_unsaved_;
};

}  // namespace session
