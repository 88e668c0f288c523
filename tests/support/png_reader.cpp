// The independent PNG reader of the tests.
#include "support/png_reader.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace testing_support {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each byte is widened to 32 unsigned bits before its shift, so a high top byte cannot overflow an
// int. Bytes 00 00 02 80 give 640; at() throws when the data ends too soon.
std::uint32_t BigEndian32(const Bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes.at(at)} << 24 | std::uint32_t{bytes.at(at + 1)} << 16 |
         std::uint32_t{bytes.at(at + 2)} << 8 | bytes.at(at + 3);
}

// CRC-32 one bit at a time, independent of the writer's table.
std::uint32_t SlowCrc32(const Bytes& bytes, std::size_t from, std::size_t to) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < to; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) {
      // The subtraction gives all ones when the low bit is set and zero otherwise, so the
      // polynomial is mixed in only when a 1 is shifted out.
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

}  // namespace

::testing::AssertionResult DecodePng(const std::string& path, DecodedPng& png) {
  // A file that cannot be opened reads as empty and fails the signature check below.
  std::ifstream in(path, std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(signature.begin(), signature.end(), file.begin())) {
    return ::testing::AssertionFailure() << "no PNG signature";
  }
  Bytes zlib;
  std::vector<std::string> chunk_order;
  for (std::size_t at = 8; at < file.size();) {
    const std::uint32_t length = BigEndian32(file, at);
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const std::size_t data = at + 8;
    // The CRC covers the type and the data but not the length field, hence the start at `at + 4`;
    // the stored value follows the data.
    if (SlowCrc32(file, at + 4, data + length) != BigEndian32(file, data + length)) {
      return ::testing::AssertionFailure() << "bad CRC on chunk " << type;
    }
    chunk_order.push_back(type);
    const Bytes body(file.begin() + static_cast<std::ptrdiff_t>(data),
                     file.begin() + static_cast<std::ptrdiff_t>(data + length));
    if (type == "IHDR") {
      png.width = BigEndian32(body, 0);
      png.height = BigEndian32(body, 4);
      png.depth = body.at(8);
      png.colour_type = body.at(9);
    } else if (type == "PLTE") {
      png.palette = body;
    } else if (type == "tRNS") {
      png.opacity = body;
    } else if (type == "IDAT") {
      // One zlib stream may be split over several IDAT chunks, so they are joined before anything
      // is decoded.
      zlib.insert(zlib.end(), body.begin(), body.end());
    }
    at = data + length + 4;
  }
  if (chunk_order.front() != "IHDR" || chunk_order.back() != "IEND") {
    return ::testing::AssertionFailure() << "IHDR must come first and IEND last";
  }
  // Two header bytes and four of Adler-32 make the minimum of 6. The header read as one number
  // must divide by 31: 0x78 0x01 is 30721, or 31 * 991. The low four bits, 8, mean deflate.
  if (zlib.size() < 6 || (zlib[0] * 256 + zlib[1]) % 31 != 0 || (zlib[0] & 0x0F) != 8) {
    return ::testing::AssertionFailure() << "bad zlib header";
  }
  Bytes raw;
  std::size_t at = 2;
  for (bool last = false; !last;) {
    last = (zlib.at(at) & 1) != 0;
    if ((zlib.at(at) >> 1 & 3) != 0) {
      return ::testing::AssertionFailure() << "block that is not stored";
    }
    const auto length = static_cast<unsigned>(zlib.at(at + 1) | zlib.at(at + 2) << 8);
    const auto complement = static_cast<unsigned>(zlib.at(at + 3) | zlib.at(at + 4) << 8);
    // Both values are little-endian, the second being the first with its bits inverted: length 5
    // is stored as 05 00 FA FF.
    if ((length ^ 0xFFFF) != complement) {
      return ::testing::AssertionFailure() << "stored block length check fails";
    }
    raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(at + 5),
               zlib.begin() + static_cast<std::ptrdiff_t>(at + 5 + length));
    // Passes the flag byte, the two 2-byte lengths and the data; after the last block `at` stands
    // on the Adler-32.
    at += 5 + length;
  }
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  if ((b << 16 | a) != BigEndian32(zlib, at)) {
    return ::testing::AssertionFailure() << "bad Adler-32";
  }
  // Each row is a filter byte and then one byte a pixel, so 640 by 480 needs 480 * 641 = 307680
  // bytes.
  if (raw.size() != static_cast<std::size_t>(png.height) * (png.width + 1)) {
    return ::testing::AssertionFailure() << "image data of " << raw.size() << " bytes";
  }
  for (std::uint32_t row = 0; row < png.height; ++row) {
    const auto start = raw.begin() + static_cast<std::ptrdiff_t>(row * (png.width + 1));
    // Filter 0 leaves the pixels as they are, so dropping this byte is all the decoding a row
    // needs.
    if (*start != 0) {
      return ::testing::AssertionFailure() << "row " << row << " has filter " << int{*start};
    }
    // Appends, so `png` must arrive without indices, or At() would read the older pixels first.
    png.indices.insert(png.indices.end(), start + 1, start + 1 + png.width);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
