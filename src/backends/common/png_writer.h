// A small PNG writer for frame dumps, screenshots and icons: an 8-bit indexed image whose
// rows zlib compresses. Both backends and the build's icon tool use it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace backends {

// `width` x `height` colour numbers (row by row) as the bytes of an indexed PNG with
// `palette`. When `opacity` is given, entry i is the opacity (0 clear .. 255 opaque) of
// palette colour i; colours past its end are opaque.
std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           std::span<const std::uint8_t> pixels,
                                           std::span<const platform::Rgb> palette,
                                           std::span<const std::uint8_t> opacity = {});

// The same, written to `path` (replacing what is there). Answers false when the file cannot
// be written.
bool WriteIndexedPng(const std::string& path, int width, int height,
                     std::span<const std::uint8_t> pixels, std::span<const platform::Rgb> palette,
                     std::span<const std::uint8_t> opacity = {});

}  // namespace backends
