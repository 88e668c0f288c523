// The report-and-stop for a file that could not be opened, read, written or closed.
#pragma once

#include "base/result.h"

namespace screens {

// Shows a box captioned "Error <verb><name> file.", the verb that of the step of `result`
// that failed ("writing " for kWrite, "reading " kRead, "opening " kOpen, "closing " kClose,
// no verb for any other step), waits for OK, keeps the unsaved changes as a termination
// signal would (platform::DoLastWork), leaves graphics mode and ends the program with
// status 3 (platform::kNothingKeptStatus when the changes could be kept nowhere). The data
// file is never written on the way out.
[[noreturn]] void FileError(const base::Result<void>& result, const char* name);

}  // namespace screens
