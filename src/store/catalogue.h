// The catalogue of a run as one object: its list of records, whether it counts as present,
// the segments a search walks on threads, what the data file was when the two last matched
// (with the change mark every Add, edit and Remove sets) and the index a search answers from.
// The screens change it only through its operations, so the index and the mark follow every
// change.
#pragma once

#include <functional>

#include <cstddef>
#include <vector>

#include "store/field_match.h"
#include "store/list_segments.h"
#include "store/program_info.h"
#include "store/record_list.h"
#include "store/saved_state.h"
#include "store/search_index.h"

namespace store {

class Catalogue {
 public:
  Catalogue() = default;
  // Frees every record.
  ~Catalogue();
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  // The catalogue is still being read: `load` gives it its list, and runs at the first use
  // that needs the records (before any other operation on the list). Until then the
  // catalogue counts as present when `present`, as the data file's size says.
  void LoadLater(std::function<void()> load, bool present);
  // Runs a load left for later, once; nothing when there is none.
  void AwaitLoad() const;

  // The first record (null when there is none); the list is walked by its `next` links.
  program_info* first() {
    AwaitLoad();
    return first_;
  }
  const program_info* first() const {
    AwaitLoad();
    return first_;
  }

  // The data-present flag of the description: 1 once there is a data file or an addition.
  int have_data() const { return have_data_; }
  void set_have_data(int have_data) { have_data_ = have_data; }
  // Data counts as present only when the flag is 1 and the catalogue holds a record; while
  // the catalogue is still being read, as the data file's size promised, so the screens that
  // ask before they need the records come at once.
  bool DataPresent() const {
    return have_data_ == 1 && (pending_load_ ? present_when_loaded_ : first_ != nullptr);
  }

  // Appends a copy of the text fields of `record` at the end.
  void Append(const program_info& record);
  // Sets the text fields of `node`, a record of this catalogue, to those of `record`; its
  // place in the list stays.
  void Replace(program_info& node, const program_info& record);
  // Takes `node`, a record of this catalogue, out of the list and frees it.
  void Remove(program_info& node);
  // The records `match` matches, in list order: answered from the index, which the first
  // search of a field builds.
  std::vector<const program_info*> Find(const FieldMatch& match);

  // The list becomes `first` (taken over; the old one is freed), as a load read it, with
  // the segments the load noted.
  void ReplaceList(program_info* first, ListSegments segments = {});
  // Runs `rebuild` on the list itself (a merge, a load into it), after which the index and
  // the segments are found again by the next search.
  template <typename Rebuild>
  auto RebuildList(Rebuild&& rebuild) {
    AwaitLoad();
    index_.Drop();
    segments_.Clear();
    last_ = nullptr;
    return rebuild(first_);
  }

  // What the data file was when the catalogue last matched it, and whether it changed since.
  SavedState& saved() {
    AwaitLoad();
    return saved_;
  }
  const SavedState& saved() const {
    AwaitLoad();
    return saved_;
  }

 private:
  program_info* first_ = nullptr;
  // The last record, so that an append costs the same however long the list; null while not
  // known (after the list was rebuilt), and found by the next append.
  program_info* last_ = nullptr;
  int have_data_ = 0;
  ListSegments segments_;
  SearchIndex index_;
  SavedState saved_;
  // The load left for later, and what DataPresent answers until it has run.
  mutable std::function<void()> pending_load_;
  bool present_when_loaded_ = false;
};

}  // namespace store
