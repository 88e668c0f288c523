// The merges of whole lists of records, node by node: the three-way merge of two versions
// changed from one base, and the union that adds what one list holds and the other lacks.
// The nodes are moved between the lists, not copied, so a merge of large catalogues needs
// no second copy of either.
#pragma once

#include <cstddef>
#include <span>

#include "store/catalogue_merge.h"
#include "store/program_info.h"
#include "store/record_digest.h"

namespace store {

// Merges the list at `theirs` (taken over) into the list at `mine`, both changed from the
// version whose records' digests, made with `key`, are `base` (see MergeCatalogues). The
// nodes the merge leaves out are freed.
CatalogueMerge MergeLists(program_info*& mine, program_info* theirs,
                          std::span<const RecordDigest> base, const DigestKey& key);

// Appends to the list at `first` each record of the list at `kept` (taken over) that it does
// not hold yet, counting repeats: a record `kept` holds twice and `first` once is appended
// once. Answers how many were appended; nothing is removed.
std::size_t FoldInList(program_info*& first, program_info* kept);

// Owns a list until it goes out of scope, for lists read that a failure may leave behind.
class OwnedList {
 public:
  OwnedList() = default;
  ~OwnedList();
  OwnedList(const OwnedList&) = delete;
  OwnedList& operator=(const OwnedList&) = delete;

  program_info*& first() { return first_; }

 private:
  program_info* first_ = nullptr;
};

}  // namespace store
