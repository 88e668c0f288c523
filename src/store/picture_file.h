// The title screen's picture file grafx/disk.ima, read as plain bytes; decoding them is the
// graphics layer's work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/result.h"

namespace store {

inline constexpr const char* kPictureFilePath = "grafx/disk.ima";

// The picture is one block whose size is a 16-bit count, so a file of this size or more is
// no picture.
inline constexpr std::size_t kPictureSizeLimit = 65536;

// Reads the whole picture file into `picture`. Fails at kOpen when it cannot be opened, at
// kRead when its size cannot be learnt (errno of fstat), when it is kPictureSizeLimit bytes
// or more (EFBIG), when there is no memory for it (ENOMEM) or when reading fails. A file
// that shrinks while it is read gives the shorter picture. Shows nothing.
base::Result<void> ReadPictureFile(std::vector<std::uint8_t>& picture,
                                   const char* path = kPictureFilePath);

}  // namespace store
