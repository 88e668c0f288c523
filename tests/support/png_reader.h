// DecodePng: reads back a PNG of the kind our writer makes (8-bit indexed, rows unfiltered),
// checking the signature, every chunk's CRC and the zlib stream without the writer's code,
// so a fault in the writer cannot hide itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct DecodedPng {
  std::uint32_t width = 0, height = 0;
  int depth = 0, colour_type = 0;
  std::vector<std::uint8_t> palette;  // red, green, blue for each entry
  std::vector<std::uint8_t> opacity;  // the tRNS chunk's entries, empty without one
  std::vector<std::uint8_t> indices;  // one byte a pixel, filter bytes removed

  int At(int x, int y) const {
    return indices.at(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x));
  }
};

::testing::AssertionResult DecodePng(const std::string& path, DecodedPng& png);

}  // namespace testing_support
