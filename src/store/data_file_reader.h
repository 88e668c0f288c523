// Reading the data file into a new list. A large file is read in slices by several threads at
// once, each decoding straight into nodes laid out in file order, so that the time a load
// takes is the copying of the bytes rather than the system handing over fresh memory page
// by page.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

#include "store/file_result.h"
#include "store/program_info.h"

namespace store {

struct ListNotes;

// How a load reads up to `size` bytes at `offset` of `fd`, as pread does: pread itself, or in
// tests a stand-in that fails at a chosen place. It is called from several threads at once.
using ReadAt = ssize_t (*)(int fd, void* buffer, std::size_t size, off_t offset);

// Reads every whole record of the open regular file `fd`, from its start, into a new list at
// `first` (null when there is none); a short last piece is ignored. After a failed read the
// list holds the records that come before the failure in the file. With `notes`, they become
// the digests of the list's records and the starts of its segments, taken in the same pass.
FileResult ReadRecords(int fd, program_info*& first, ReadAt read_at = ::pread,
                       ListNotes* notes = nullptr);

}  // namespace store
