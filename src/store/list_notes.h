// What a load or a save notes of a catalogue beside its nodes, in the same pass over its
// records: their digests, where threads may start walking the list, and the file's size.
#pragma once

#include <cstdint>

#include "store/list_segments.h"
#include "store/record_digest_array.h"

namespace store {

struct ListNotes {
  RecordDigestArray digests;
  ListSegments segments;
  // The data file's bytes when the load ended, a short last piece included.
  std::uint64_t file_size = 0;
};

}  // namespace store
