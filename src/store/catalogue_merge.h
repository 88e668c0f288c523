// The three-way merge of a catalogue: the version both writers started from (the base), the
// one in hand (mine) and the one another writer saved meanwhile (theirs). A stretch of
// records changed on one side only takes that side; a stretch both sides changed alike is
// kept once; a stretch both changed differently keeps both, theirs then mine, so that no
// record of either is lost. Changes next to one another without sharing a base record do not
// conflict, and a record both sides added at one place (between the same unchanged records)
// is kept once, even where one side also replaced the records beside it. The base is needed
// only as its records' digests.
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

// Both counts are of the merged catalogue as written, so that "N changes came in" and "N
// records were kept in both versions" say what the result holds.
struct CatalogueMerge {
  std::vector<MergedRecord> records;
  // How far the result differs from mine by theirs' changes, counted as a diff counts changes
  // (a record changed, added or removed): where the result takes theirs' version of a
  // stretch, the larger of the records it leaves out of mine and those it writes of theirs;
  // where it keeps both versions, or adds theirs beside mine's additions, theirs' records
  // written there. A change both sides made alike counts nothing.
  std::size_t theirs_changes = 0;
  // The records written where both sides changed the same base records differently: theirs'
  // version and mine's together, without the records the two share at their ends (those are
  // written once). An edit against a removal writes the edit alone and counts 1; additions
  // both made at one place are a union and count nothing. More than 0 exactly when some
  // stretch holds both versions.
  std::size_t kept_both = 0;
};

CatalogueMerge MergeCatalogues(std::span<const RecordDigest> base,
                               std::span<const RecordDigest> mine,
                               std::span<const RecordDigest> theirs);

}  // namespace store
