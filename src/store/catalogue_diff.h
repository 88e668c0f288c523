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

// The hunks that turn `left` into `right`, in order, none touching another. Common records
// are found by their runs at both ends, then by the records that occur once on each side (in
// their longest increasing order), recursively; a stretch with no such record is aligned
// exactly when small and otherwise counted as replaced whole. Deterministic, and close to
// linear in the sizes for catalogues that differ by a few changes.
std::vector<RecordHunk> DiffRecords(std::span<const RecordDigest> left,
                                    std::span<const RecordDigest> right);

}  // namespace store
