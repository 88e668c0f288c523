// The report-and-stop for a file that could not be opened, written or closed.
#pragma once

namespace screens {

// Shows a box captioned "Error <verb><name> file." ('W' writing, 'R' reading, 'O' opening,
// 'C' closing, any other letter no verb), waits for OK, leaves graphics mode and ends the
// program with status 3. Nothing is saved on the way out.
[[noreturn]] void FileError(char action, const char* name);

}  // namespace screens
