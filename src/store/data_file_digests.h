// What a data file holds now, record by record, as digests: enough to tell whether another
// writer changed it since it was read (a same-size rewrite in the same second included) and
// to merge with it, without building a list of its records.
#pragma once

#include <vector>

#include "store/file_result.h"
#include "store/record_digest.h"

namespace store {

struct DataFileDigests {
  bool exists = false;
  std::vector<RecordDigest> records;  // the whole records, in file order

  bool operator==(const DataFileDigests&) const = default;
};

// Reads the data file at `path` into `digests`. A missing file is no failure (`exists` false);
// a short last piece is ignored, as a load ignores it.
FileResult DigestDataFile(const char* path, DataFileDigests& digests);

}  // namespace store
