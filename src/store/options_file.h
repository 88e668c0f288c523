// The options file database.cfg: the three words of `configure`, little-endian, 6 bytes.
#pragma once

#include <optional>

#include "store/configure.h"

namespace store {

inline constexpr const char* kOptionsFilePath = "database.cfg";

// Sets from database.cfg each word that the file holds whole, in file order; the others
// keep their values. A file that cannot be opened changes nothing. The values are not
// checked: only 1 counts as on wherever they are used.
void ReadConfigFile(configure& cfg);

// Replaces database.cfg with the 6 bytes of `cfg`, all three words as they are. Answers
// nothing on success, or the failure letter for FileError; a failure leaves the previous
// file whole.
std::optional<char> WriteOptionsFile(const configure& cfg);

}  // namespace store
