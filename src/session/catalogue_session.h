// The catalogue of one run, from the start of the main menu to its end: where it came from
// (the data file, or the unsaved changes a termination signal kept), what the data file was
// when the two last matched, what a termination signal keeps, and the save at Quit.
#pragma once

#include <optional>
#include <span>

#include "platform/termination.h"
#include "store/list_segments.h"
#include "store/saved_state.h"

namespace store {
struct program_info;
struct ListNotes;
}  // namespace store

namespace session {

class EarlyLoad;

// Data counts as present only when the flag is 1 and the catalogue holds a record.
bool DataPresent(const store::program_info* first, int have_data);

class CatalogueSession {
 public:
  // Loads the catalogue: the unsaved changes a termination signal kept, when the user wants
  // them back, else the data file when there is one. From then on, until the session ends,
  // a termination signal keeps what the data file does not hold. With `early`, the data file
  // is what that reading read, and the session is ready once FinishLoading has taken it.
  explicit CatalogueSession(EarlyLoad* early = nullptr);
  // Frees the catalogue, however the run ends.
  ~CatalogueSession();
  CatalogueSession(const CatalogueSession&) = delete;
  CatalogueSession& operator=(const CatalogueSession&) = delete;

  // Shows what is drawn (the main menu) while the rest of the early reading is waited for,
  // then takes the catalogue it read; a failure is told on a clear screen, before anything
  // can be typed, as when the menu is drawn after the load. Nothing to do without one.
  void FinishLoading();

  // The catalogue and the data-present flag, for the screens that read or change them.
  store::program_info*& first() { return first_; }
  int& have_data() { return have_data_; }
  bool DataPresent() const { return session::DataPresent(first_, have_data_); }

  // An Add, edit or Remove changed the catalogue: a termination signal now keeps it, and
  // the list's segments are found again by the next search.
  void MarkChanged() {
    saved_.Changed();
    segments_.Clear();
  }
  // Where a search may start walking the catalogue on several threads.
  store::ListSegments& segments() { return segments_; }
  // The digests of the records as they were loaded or last saved, in order.
  std::span<const store::RecordDigest> matched_digests() const { return saved_.matched_digests(); }

  // Replaces the data file with the catalogue, as Quit→Yes does. When the data file is no
  // longer the one the catalogue was loaded from or last saved to, asks first whether to
  // save over it; answers false, with nothing written, when the user says No. A save that
  // takes a while does so under the "Accessing Disk" notice.
  bool Save();

  // Runs the creation of a new data file; when one was written, the catalogue becomes its
  // records.
  void Create();

 private:
  // Answers have_data for the catalogue now in memory.
  int Open(EarlyLoad* early);
  // Whether the kept unsaved changes are now the catalogue: there were some, the user
  // wanted them back and they could be read.
  bool RestoreKeptChanges();
  void LoadDataFile();
  // The catalogue now matches the data file it was read from, with these notes.
  void Loaded(store::ListNotes& notes);
  // What a termination signal leaves: no half-written new file, and the catalogue kept
  // beside the data file when it holds changes the data file does not.
  void KeepWhatIsUnsaved() const;

  store::program_info* first_ = nullptr;
  int have_data_ = 0;
  store::SavedState saved_;
  store::ListSegments segments_;
  // The early reading that holds the catalogue until FinishLoading takes it.
  EarlyLoad* unfinished_ = nullptr;
  // Set once the catalogue is loaded, so a signal during the load keeps nothing half-read;
  // ended before the catalogue is freed.
  std::optional<platform::TerminationWork> keep_unsaved_;
};

}  // namespace session
