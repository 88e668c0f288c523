// A small PNG writer for frame dumps: an 8-bit indexed image, stored without compression
// (zlib stored blocks), so it needs no library and any viewer can open it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/framebuffer.h"

namespace script {

// Writes `width` x `height` colour numbers (row by row) as an indexed PNG with `palette`.
// Answers false when the file cannot be written.
bool WriteIndexedPng(const std::string& path, int width, int height,
                     std::span<const std::uint8_t> pixels, std::span<const platform::Rgb> palette);

// The checksums the format uses, exposed for the tests that read the file back.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
std::uint32_t Adler32(std::span<const std::uint8_t> bytes);

}  // namespace script
