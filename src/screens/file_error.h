// The report-and-stop for a file that could not be opened, read, written or closed.
#pragma once

#include "base/result.h"

namespace screens {

// Shows a box captioned "Error <verb><name> file." ('W' writing, 'R' reading, 'O' opening,
// 'C' closing, any other letter no verb), waits for OK, keeps the unsaved changes as a
// termination signal would (platform::DoLastWork), leaves graphics mode and ends the program
// with status 3 (platform::kNothingKeptStatus when the changes could be kept nowhere). The
// data file is never written on the way out.
[[noreturn]] void FileError(char action, const char* name);

// FileError for the failed step of a store routine's result: the letter of that step
// ('O' for kOpen, 'R' kRead, 'W' kWrite, 'C' kClose).
[[noreturn]] void FileError(const base::Result<void>& result, const char* name);

}  // namespace screens
