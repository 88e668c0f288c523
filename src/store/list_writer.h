// Writing the records of a list as a new data file, with the digests of what was written
// taken beside the writing.
#pragma once

#include <functional>

#include "base/result.h"
#include "store/program_info.h"
#include "store/record_digest_array.h"

namespace store {

struct ListSave {
  // `may_replace` answered false: nothing was put in place.
  bool refused = false;
  // The replacement's result when it was not refused.
  base::Result<void> result;
  // The digests of the records written, after a replacement that succeeded and was asked
  // for them.
  RecordDigestArray digests;
};

// Replaces the file at `path` with the records of the list at `first`, as AtomicFile does
// (with `backup_path`, null for none, as its backup). `may_replace` runs on another thread
// beside the writing, before anything is put in place; when it answers false the writing
// stops at its next piece and the new file is removed. With `take_digests` the digests of the
// records are taken on that thread after it, while the new file is written and put in place.
// A new file that cannot be opened is no reason to skip `may_replace`: it runs all the same,
// for a refusal to be told first.
ListSave SaveList(const program_info* first, const char* path, const char* backup_path,
                  bool take_digests, const std::function<bool()>& may_replace);

}  // namespace store
