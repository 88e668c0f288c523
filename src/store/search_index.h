// The index a search of the catalogue answers from: the records' places in list order, and for
// each field searched lately the hash of each record's value (as FieldMatch compares it)
// beside its place, sorted. A search looks its key's hash up, then compares only the records
// filed under it, which come out in list order, as a walk finds them.
//
// Places follow the list because records only ever join at its end: an append takes the next
// place, an edit keeps its record's place, a removal leaves its place empty. Whatever else
// rebuilds the list (a load, a merge) drops the index, and the next search builds it again,
// on every processor the process may use.
//
// Memory: 8 bytes a record for the places, 8 for each field filed; at most two fields are
// filed at once (the one searched longest ago gives way), so 24 bytes a record at most, and
// appends add room in steps of a sixty-fourth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/field_match.h"
#include "store/list_segments.h"
#include "store/program_info.h"

namespace store {

class SearchIndex {
 public:
  // The fields filed at once, at most.
  static constexpr std::size_t kMostFields = 2;

  // The records of the list at `first` that `match` matches, in list order, from the index;
  // builds what it lacks first. `segments` are the list's (see FindNodes).
  std::vector<const program_info*> Find(const program_info* first, ListSegments& segments,
                                        const FieldMatch& match);

  // Forgets everything: the list was rebuilt.
  void Drop();
  // Files `node`, just appended at the end of the list.
  void Appended(const program_info& node);
  // Takes `node` out of the index before its fields change, and answers its place for Refile.
  std::size_t Unfile(const program_info& node);
  // Files `node` again at `place` once its fields changed.
  void Refile(const program_info& node, std::size_t place);
  // Takes `node` out for good, before it leaves the list.
  void Removing(const program_info& node);

 private:
  // One field's entries: each the hash of a record's value in the high 32 bits, its place in
  // the low, sorted; so a hash's entries are together and in list order.
  struct FiledField {
    const RecordField* field;
    std::vector<std::uint64_t> entries;
  };

  void BuildPlaces(const program_info* first, ListSegments& segments);
  FiledField& Filed(const RecordField& field);
  // The place of `node`, found through the filed field that has the fewest entries of its hash.
  std::size_t PlaceOf(const program_info& node) const;
  void Insert(FiledField& filed, const program_info& node, std::size_t place);
  void Erase(FiledField& filed, const program_info& node, std::size_t place);

  bool built_ = false;
  // Every record by its place; null where one was removed.
  std::vector<const program_info*> places_;
  std::size_t removed_ = 0;
  std::vector<FiledField> fields_;
};

}  // namespace store
