// The bit-image codec and the operations that save a screen rectangle and put it back.
#include "platform/bit_image.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/drawn_text.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"

namespace platform {

namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kTrailerBytes = 2;
constexpr std::size_t kPlanes = 4;
constexpr std::size_t kLargestFile = 65535;  // the picture is read with a 16-bit length
constexpr unsigned kTooLarge = 0xFFFF;

std::size_t PlaneBytes(int width) {
  return (static_cast<std::size_t>(width) + 7) / 8;
}

std::size_t RowBytes(int width) {
  return kPlanes * PlaneBytes(width);
}

// The header and the rows, without the trailing bytes.
std::size_t PixelDataEnd(int width, int height) {
  return kHeaderBytes + RowBytes(width) * static_cast<std::size_t>(height);
}

void PutWord(std::uint8_t* out, int value) {
  out[0] = static_cast<std::uint8_t>(value & 0xFF);
  out[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

int GetWord(const std::uint8_t* in) {
  return in[0] | (in[1] << 8);
}

// Where column x of a plane lies in a row of the layout.
std::size_t PlaneByte(std::size_t plane, std::size_t plane_bytes, int x) {
  return plane * plane_bytes + static_cast<std::size_t>(x / 8);
}

// Writes the whole layout of a width x height image whose pixels `colour_at(x, y)` gives.
template <typename ColourAt>
void Pack(int width, int height, ColourAt colour_at, std::uint8_t* out) {
  PutWord(out, width - 1);
  PutWord(out + 2, height - 1);
  const std::size_t plane_bytes = PlaneBytes(width);
  std::uint8_t* row = out + kHeaderBytes;
  for (int y = 0; y < height; ++y, row += RowBytes(width)) {
    std::fill(row, row + RowBytes(width), 0);
    for (int x = 0; x < width; ++x) {
      const int colour = colour_at(x, y);
      const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
      for (std::size_t plane = 0; plane < kPlanes; ++plane) {
        const std::size_t bit = kPlanes - 1 - plane;  // the planes run from colour bit 3 down
        if ((colour >> bit) & 1) {
          row[PlaneByte(plane, plane_bytes, x)] |= mask;
        }
      }
    }
  }
  std::fill(row, row + kTrailerBytes, 0);
}

// Hands every pixel of the rows that follow the header to `take(x, y, colour)`.
template <typename Take>
void Unpack(const std::uint8_t* data, int width, int height, Take take) {
  const std::size_t plane_bytes = PlaneBytes(width);
  const std::uint8_t* row = data + kHeaderBytes;
  for (int y = 0; y < height; ++y, row += RowBytes(width)) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
      int colour = 0;
      for (std::size_t plane = 0; plane < kPlanes; ++plane) {
        colour = (colour << 1) | ((row[PlaneByte(plane, plane_bytes, x)] & mask) != 0 ? 1 : 0);
      }
      take(x, y, colour);
    }
  }
}

}  // namespace

std::size_t BitImageBytes(int width, int height) {
  return PixelDataEnd(width, height) + kTrailerBytes;
}

bool DecodeBitImage(std::span<const std::uint8_t> data, BitImage& out) {
  if (data.size() < kHeaderBytes || data.size() > kLargestFile) {
    return false;
  }
  const int width = GetWord(data.data()) + 1;
  const int height = GetWord(data.data() + 2) + 1;
  if (data.size() < PixelDataEnd(width, height)) {
    return false;
  }
  BitImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  Unpack(data.data(), width, height, [&](int x, int y, int colour) {
    image.pixels[image.IndexOf(x, y)] = static_cast<std::uint8_t>(colour);
  });
  out = std::move(image);
  return true;
}

void PutBitImage(int left, int top, const BitImage& image) {
  Framebuffer& framebuffer = screen();
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      framebuffer.Set(left + x, top + y, image.At(x, y));
    }
  }
}

namespace {

// The bytes an image of this size takes, header and trailer included, however large.
std::size_t ImageBytes(int width, int height) {
  return static_cast<std::size_t>(width + 7) / 8 * kPlanes * static_cast<std::size_t>(height) +
         kHeaderBytes + kTrailerBytes;
}

}  // namespace

unsigned imagesize(int left, int top, int right, int bottom) {
  const std::size_t width = static_cast<std::size_t>(std::llabs(std::int64_t{right} - left)) + 1;
  const std::size_t height = static_cast<std::size_t>(std::llabs(std::int64_t{bottom} - top)) + 1;
  const std::size_t bytes = (width + 7) / 8 * kPlanes * height + kHeaderBytes + kTrailerBytes;
  return bytes > kLargestFile ? kTooLarge : static_cast<unsigned>(bytes);
}

void getimage(int left, int top, int right, int bottom, void* bitmap) {
  const int x0 = std::min(left, right);
  const int y0 = std::min(top, bottom);
  const int width = std::abs(right - left) + 1;
  const int height = std::abs(bottom - top) + 1;
  const Framebuffer& framebuffer = screen();
  Pack(
      width, height, [&](int x, int y) { return framebuffer.Get(x0 + x, y0 + y); },
      static_cast<std::uint8_t*>(bitmap));
  KeepTextsWithImage(x0, y0, x0 + width - 1, y0 + height - 1, bitmap, ImageBytes(width, height));
}

// Only the copy operation exists; it is the only one the program uses.
void putimage(int left, int top, const void* bitmap, int /*op*/) {
  const auto* data = static_cast<const std::uint8_t*>(bitmap);
  const int width = GetWord(data) + 1;
  const int height = GetWord(data + 2) + 1;
  Framebuffer& framebuffer = screen();
  Unpack(data, width, height,
         [&](int x, int y, int colour) { framebuffer.Set(left + x, top + y, colour); });
  ForgetTextsUnder(left, top, left + width - 1, top + height - 1);
  BringBackTextsOfImage(left, top, data, ImageBytes(width, height));
}

}  // namespace platform
