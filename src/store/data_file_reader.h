// Reading the data file into a new list. A large file is read in slices by several threads at
// once, each decoding straight into nodes laid out in file order, so that the time a load
// takes is the copying of the bytes rather than the system handing over fresh memory page
// by page.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

#include "base/result.h"
#include "store/program_info.h"
#include "store/record_pieces.h"

namespace store {

struct ListNotes;

// Reads every whole record of the open regular file `fd`, from its start, into a new list at
// `first` (null when there is none); a short last piece is ignored. After a failed read the
// list holds the records that come before the failure in the file. With `notes`, they become
// the digests of the list's records and the starts of its segments, taken in the same pass.
base::Result<void> ReadRecords(int fd, program_info*& first, ReadAt read_at = ::pread,
                               ListNotes* notes = nullptr);

}  // namespace store
