// What a load or a save notes of a catalogue beside its nodes, in the same pass over its
// records: their digests, and where threads may start walking the list.
#pragma once

#include "store/list_segments.h"
#include "store/record_digest_array.h"

namespace store {

struct ListNotes {
  RecordDigestArray digests;
  ListSegments segments;
};

}  // namespace store
