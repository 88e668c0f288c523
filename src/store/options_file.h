// The options file database.cfg: the three words of `configure`, little-endian, 6 bytes.
#pragma once

#include "base/result.h"
#include "store/configure.h"

namespace store {

inline constexpr const char* kOptionsFilePath = "database.cfg";

// Sets from the options file each word that it holds whole, in file order; the others keep
// their values. A file that cannot be opened changes nothing. The values are not checked:
// only 1 counts as on wherever they are used. Shows nothing.
base::Result<void> ReadOptionsFile(configure& cfg, const char* path = kOptionsFilePath);

// ReadOptionsFile on database.cfg, its result not needed: a missing or unreadable file
// simply leaves the defaults.
void ReadConfigFile(configure& cfg);

// Replaces the options file with the 6 bytes of `cfg`, all three words as they are; a
// failure leaves the previous file whole. Shows nothing.
base::Result<void> WriteOptionsFile(const configure& cfg, const char* path = kOptionsFilePath);

}  // namespace store
