// The three-way merge of a catalogue: the version both writers started from (the base), the
// one in hand (mine) and the one another writer saved meanwhile (theirs). A stretch of
// records changed on one side only takes that side; a stretch both sides changed alike is
// kept once; a stretch both changed differently keeps both, theirs then mine, so that no
// record of either is lost. The base is needed only as its records' digests.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "store/record_digest.h"

namespace store {

enum class MergeSide { kMine, kTheirs };

// One record of the merged catalogue: the record at `index` of mine or of theirs.
struct MergedRecord {
  MergeSide side;
  std::size_t index;

  bool operator==(const MergedRecord&) const = default;
};

struct CatalogueMerge {
  std::vector<MergedRecord> records;
  // The records that the other side's changes added, replaced or removed, and that the merge
  // took in (beside mine where both changed the same stretch).
  std::size_t theirs_changes = 0;
  // The records of the base that both sides changed differently, kept in both versions.
  std::size_t kept_both = 0;
};

CatalogueMerge MergeCatalogues(std::span<const RecordDigest> base,
                               std::span<const RecordDigest> mine,
                               std::span<const RecordDigest> theirs);

}  // namespace store
