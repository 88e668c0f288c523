// Opening the program's own files for reading: only a regular file is one of them, and
// opening never waits (a FIFO without a writer, a device, a folder in the file's place).
#pragma once

#include <cstdio>

namespace store {

// `path` opened for reading in binary, when it is a regular file. Otherwise nullptr with
// errno set: as open sets it, EISDIR for a folder, EINVAL for any other kind of file.
std::FILE* OpenRegularFile(const char* path);

}  // namespace store
