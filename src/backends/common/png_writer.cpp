// PNG by hand around zlib: signature, IHDR, PLTE, tRNS when some colour is not opaque, one
// IDAT holding the rows (each after filter type 0, none) as a zlib stream, IEND.
// Each chunk is length, type, data, and the CRC-32 of type and data.
#include "backends/common/png_writer.h"

#include <array>
#include <fstream>
#include <new>
#include <string_view>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <zlib.h>
#endif

namespace backends {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) {
      // One step per bit, lowest bit first, which is why the polynomial is in its bit-reversed
      // form and the shift goes right.
      c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    table[n] = c;
  }
  return table;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  static const std::array<std::uint32_t, 256> table = MakeCrcTable();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t byte : bytes) {
    c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
  }
  return ~c;
}

void PutBigEndian32(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 24));
  out.push_back(static_cast<std::uint8_t>(value >> 16));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

void PutChunk(Bytes& out, std::string_view type, const Bytes& data) {
  PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian32(out, Crc32(std::span(out).subspan(type_start)));
}

#ifdef __EMSCRIPTEN__
// Debian's emscripten has no zlib (its ports are downloaded at build time into a library
// cache it keeps read-only). The browser build writes PNGs only in its icon tool, which runs
// under node at build time, so node's own zlib deflates there: one call keeps the stream and
// answers its length, the next copies it out.
// clang-format off
EM_JS(int, zandrel_node_deflate, (const std::uint8_t* data, int size), {
  Module['zandrelDeflated'] =
      require('zlib').deflateSync(HEAPU8.subarray(data, data + size), {level: 9});
  return Module['zandrelDeflated'].length;
});

EM_JS(void, zandrel_take_deflated, (std::uint8_t* out), {
  HEAPU8.set(Module['zandrelDeflated'], out);
  delete Module['zandrelDeflated'];
});
// clang-format on

Bytes ZlibStream(const Bytes& raw) {
  Bytes out(
      static_cast<std::size_t>(zandrel_node_deflate(raw.data(), static_cast<int>(raw.size()))));
  zandrel_take_deflated(out.data());
  return out;
}
#else
// `raw` deflated by zlib at its best compression: a screen of a few flat colours shrinks
// to about a hundredth. Into compressBound's room compress2 fails only for want of memory,
// which is told as any allocation's failure is.
Bytes ZlibStream(const Bytes& raw) {
  uLongf length = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(length);
  if (compress2(out.data(), &length, raw.data(), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::bad_alloc();
  }
  out.resize(length);
  return out;
}
#endif

}  // namespace

std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           std::span<const std::uint8_t> pixels,
                                           std::span<const platform::Rgb> palette,
                                           std::span<const std::uint8_t> opacity) {
  Bytes header;
  PutBigEndian32(header, static_cast<std::uint32_t>(width));
  PutBigEndian32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // depth 8, indexed, deflate, filter, no interlace

  Bytes colours;
  for (const platform::Rgb& rgb : palette) {
    colours.insert(colours.end(), {rgb.r, rgb.g, rgb.b});
  }

  // Each row starts with its filter type, 0 (none).
  Bytes raw;
  raw.reserve(static_cast<std::size_t>((width + 1) * height));
  for (int row = 0; row < height; ++row) {
    raw.push_back(0);
    const auto start = pixels.begin() + static_cast<std::ptrdiff_t>(row) * width;
    raw.insert(raw.end(), start, start + width);
  }

  Bytes file(kSignature.begin(), kSignature.end());
  PutChunk(file, "IHDR", header);
  PutChunk(file, "PLTE", colours);
  if (!opacity.empty()) {
    PutChunk(file, "tRNS", Bytes(opacity.begin(), opacity.end()));
  }
  PutChunk(file, "IDAT", ZlibStream(raw));
  PutChunk(file, "IEND", {});
  return file;
}

bool WriteIndexedPng(const std::string& path, int width, int height,
                     std::span<const std::uint8_t> pixels, std::span<const platform::Rgb> palette,
                     std::span<const std::uint8_t> opacity) {
  const Bytes file = EncodeIndexedPng(width, height, pixels, palette, opacity);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

}  // namespace backends
