// The independent PNG reader of the tests: chunks and CRCs by hand, the image data through
// zlib's inflate.
#include "support/png_reader.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <zlib.h>

namespace testing_support {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Puts the most significant byte first, so 00 00 01 02 reads as 258. The checked at() throws when
// fewer than four bytes remain, as in a file cut short.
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
      // The subtraction makes a mask from the low bit: 1 gives all ones and mixes the polynomial
      // in, 0 gives zero and leaves the plain shift. The bits go lowest first, which is why the
      // constant is the reflected form.
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

}  // namespace

::testing::AssertionResult DecodePng(const std::string& path, DecodedPng& png) {
  // A file that can't be opened yields no bytes and so fails as having no signature.
  std::ifstream in(path, std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(signature.begin(), signature.end(), file.begin())) {
    return ::testing::AssertionFailure() << "no PNG signature";
  }
  Bytes zlib;
  std::vector<std::string> chunk_order;
  // Each step passes length, type, data and CRC: an IHDR at 8 with 13 data bytes has its data at
  // 16 and its CRC at 29, so the next chunk starts at 33.
  for (std::size_t at = 8; at < file.size();) {
    const std::uint32_t length = BigEndian32(file, at);
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const std::size_t data = at + 8;
    // The CRC covers the type and the data but not the length field, hence the start at at + 4.
    if (SlowCrc32(file, at + 4, data + length) != BigEndian32(file, data + length)) {
      return ::testing::AssertionFailure() << "bad CRC on chunk " << type;
    }
    chunk_order.push_back(type);
    const Bytes body(file.begin() + static_cast<std::ptrdiff_t>(data),
                     file.begin() + static_cast<std::ptrdiff_t>(data + length));
    // Other chunk types are still CRC-checked and noted in the order, but their data is ignored.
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
      // One zlib stream may be split over several IDAT chunks, so they are joined in file order
      // before inflating.
      zlib.insert(zlib.end(), body.begin(), body.end());
    }
    at = data + length + 4;
  }
  if (chunk_order.front() != "IHDR" || chunk_order.back() != "IEND") {
    return ::testing::AssertionFailure() << "IHDR must come first and IEND last";
  }
  // The first two bytes, read as one number, must divide by 31, and the low four bits of the first
  // must be 8, for deflate: 0x78 0x9C is 30876, or 31 * 996.
  if (zlib.size() < 6 || (zlib[0] * 256 + zlib[1]) % 31 != 0 || (zlib[0] & 0x0F) != 8) {
    return ::testing::AssertionFailure() << "bad zlib header";
  }
  // zlib's own inflate, which checks the stream's Adler-32; the room for one byte more than
  // the rows need shows a stream that holds too much.
  Bytes raw(static_cast<std::size_t>(png.height) * (png.width + 1) + 1);
  // Goes in as the room available and comes back as the bytes written.
  uLongf length = raw.size();
  const int inflated = uncompress(raw.data(), &length, zlib.data(), zlib.size());
  if (inflated != Z_OK) {
    return ::testing::AssertionFailure()
           << "the zlib stream does not inflate: " << zError(inflated);
  }
  raw.resize(length);
  // Each row is one filter byte and then one byte per pixel, so 640 by 480 needs 480 * 641 =
  // 307680 bytes.
  if (raw.size() != static_cast<std::size_t>(png.height) * (png.width + 1)) {
    return ::testing::AssertionFailure() << "image data of " << raw.size() << " bytes";
  }
  for (std::uint32_t row = 0; row < png.height; ++row) {
    const auto start = raw.begin() + static_cast<std::ptrdiff_t>(row * (png.width + 1));
    // Only filter 0 is accepted, because its bytes are the palette indices as they stand.
    if (*start != 0) {
      return ::testing::AssertionFailure() << "row " << row << " has filter " << int{*start};
    }
    // Appends, so the caller must pass a png whose indices are empty.
    png.indices.insert(png.indices.end(), start + 1, start + 1 + png.width);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
