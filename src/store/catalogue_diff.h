// The differences between two versions of a catalogue, record by record: which stretches of
// the one were replaced by which stretches of the other. Records are compared by their
// digests (see record_digest.h), so a version can be given as its digests alone.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "store/record_digest.h"

namespace store {

// A stretch of `left` [left_begin, left_end) that `right` holds as [right_begin, right_end)
// instead; an empty left stretch is an insertion, an empty right one a removal. The records
// between two hunks are the same on both sides.
struct RecordHunk {
  std::size_t left_begin = 0;
  std::size_t left_end = 0;
  std::size_t right_begin = 0;
  std::size_t right_end = 0;

  bool operator==(const RecordHunk&) const = default;
};

// The hunks that turn `left` into `right`, in order, none touching another: the fewest
// records removed and added (a longest common subsequence kept), however often a record
// repeats, but for a record the other side holds many times that lies among records it does
// not hold, which reads as changed with them. Where several alignments take as few edits,
// the one chosen, and the place of each group of changes in a run of repeated records, are
// those git's diff chooses, so that two versions that made the same change show the same
// hunk. Deterministic; close to linear in the sizes for versions that differ by a few hundred
// changes. Past some hundreds of changes close together an alignment may take a few more
// edits than the fewest, never replacing a stretch whole that shares records.
std::vector<RecordHunk> DiffRecords(std::span<const RecordDigest> left,
                                    std::span<const RecordDigest> right);

}  // namespace store
