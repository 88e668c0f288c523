// What a data file holds now, record by record, as digests: enough to tell whether another
// writer changed it since it was read (a same-size rewrite in the same second included) and
// to merge with it, without building a list of its records. A large file is read in slices
// on several threads at once.
#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"
#include "store/record_digest.h"
#include "store/record_digest_array.h"

namespace store {

struct DataFileDigests {
  bool exists = false;
  RecordDigestArray records;  // the whole records, in file order
  std::uint64_t size = 0;     // its bytes when the reading ended, a short last piece included
};

// Reads the data file at `path` into `digests`. A missing file is no failure (`exists` false);
// a short last piece is ignored, as a load ignores it.
base::Result<void> DigestDataFile(const char* path, DataFileDigests& digests);

// What a data file held when a catalogue last matched it.
struct DataFileBase {
  bool existed = false;
  std::span<const RecordDigest> records;
  std::uint64_t size = 0;  // in bytes, a short last piece included
  // The key `records` were made with: this run's, or that of the run that kept a copy.
  const DigestKey* key = &ProcessDigestKey();
};

// Whether the data file at `path` now holds other records than `base`, or is of another
// size (a digest alone would take two different records with one digest for the same). A
// missing file holds nobody's records, so it does not differ; one that cannot be opened or
// read is a failure, which says why: nobody can tell what it holds. Reads nothing when the
// sizes already differ, and stops at the first part that differs.
base::Result<bool> DataFileDiffers(const char* path, const DataFileBase& base);

}  // namespace store
