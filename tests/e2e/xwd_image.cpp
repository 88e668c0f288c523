// The dump: a header of 25 big-endian 32-bit words (the first is the header's whole size,
// window name included), then the colour map, 12 bytes an entry (pixel, red, green, blue,
// flags, pad; big-endian), then the image rows, each bytes_per_line long, with each pixel's
// bytes in the image's own byte order.
#include "e2e/xwd_image.h"

#include <array>

namespace e2e {

namespace {

// Turns the bytes of a dump into an RgbImage. DecodeXwd reads the header into an array indexed by
// these enumerators, gives nothing for a format or size it cannot use, then builds each pixel's
// value from its bytes. That value becomes a colour through three ChannelMasks or through a search
// of the colour map. The enumerators follow the order of the words in the dump, so they must not
// be reordered; the last five of the 25 words are read but have no name here.
enum HeaderField {
  kHeaderSize,
  kFileVersion,
  kPixmapFormat,
  kPixmapDepth,
  kPixmapWidth,
  kPixmapHeight,
  kXOffset,
  kByteOrder,
  kBitmapUnit,
  kBitmapBitOrder,
  kBitmapPad,
  kBitsPerPixel,
  kBytesPerLine,
  kVisualClass,
  kRedMask,
  kGreenMask,
  kBlueMask,
  kBitsPerRgb,
  kColormapEntries,
  kColourCount,
  kHeaderFields = 25,
};

constexpr std::uint32_t kXwdVersion = 7;
constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kLsbFirst = 0;
constexpr std::uint32_t kTrueColor = 4;
constexpr std::uint32_t kDirectColor = 5;
constexpr std::size_t kColourEntrySize = 12;

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // Without the cast, a char of 0x80 or more could be sign-extended and overwrite the higher
    // bytes with ones.
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  }
  return value;
}

std::uint16_t BigEndian16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) << 8 |
                                    static_cast<std::uint8_t>(bytes[at + 1]));
}

// One colour channel of a true-colour pixel: where its bits lie, and how to scale them to
// 0..255.
class ChannelMask {
 public:
  explicit ChannelMask(std::uint32_t mask) : mask_(mask) {
    // A channel without bits keeps shift 0 and maximum 1, so Of gives 0 instead of dividing by
    // zero; the loop below also needs at least one set bit to end.
    if (mask_ == 0) {
      return;
    }
    while (((mask_ >> shift_) & 1) == 0) {
      ++shift_;
    }
    maximum_ = mask_ >> shift_;
  }
  std::uint8_t Of(std::uint32_t pixel) const {
    // For mask 0xF800 the shift is 11 and the maximum 31, so pixel 0x8000 gives 16 * 255 / 31 =
    // 131, and a full channel gives exactly 255.
    return static_cast<std::uint8_t>(((pixel & mask_) >> shift_) * 255 / maximum_);
  }

 private:
  std::uint32_t mask_;
  int shift_ = 0;
  std::uint32_t maximum_ = 1;
};

struct ColourEntry {
  std::uint32_t pixel;
  Rgb8 colour;
};

}  // namespace

Rgb8 RgbImage::At(int x, int y) const {
  // Only reading is checked against the bounds; Set expects coordinates inside the image.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return {};
  }
  return pixels_[Index(x, y)];
}

std::optional<RgbImage> DecodeXwd(std::string_view dump) {
  // The header words are read without a check of their own, so the length is tested first.
  if (dump.size() < kHeaderFields * 4) {
    return std::nullopt;
  }
  std::array<std::uint32_t, kHeaderFields> header{};
  for (std::size_t i = 0; i < header.size(); ++i) {
    header[i] = BigEndian32(dump, i * 4);
  }
  const std::uint32_t bits = header[kBitsPerPixel];
  // Pixels are put together from whole bytes into 32 bits, hence only 8, 16, 24 or 32 bits pass.
  if (header[kFileVersion] != kXwdVersion || header[kPixmapFormat] != kZPixmap || bits % 8 != 0 ||
      bits < 8 || bits > 32) {
    return std::nullopt;
  }
  const std::size_t width = header[kPixmapWidth];
  const std::size_t height = header[kPixmapHeight];
  const std::size_t bytes_per_pixel = bits / 8;
  const std::size_t bytes_per_line = header[kBytesPerLine];
  const std::size_t colours_at = header[kHeaderSize];
  // The image follows the colour map directly: a 107-byte header with 256 colours puts it at 107 +
  // 256 * 12 = 3179.
  const std::size_t image_at = colours_at + header[kColourCount] * kColourEntrySize;
  // A line may be longer than its pixels because of padding, but never shorter.
  if (width == 0 || height == 0 || bytes_per_line < width * bytes_per_pixel ||
      dump.size() < image_at + bytes_per_line * height) {
    return std::nullopt;
  }

  std::vector<ColourEntry> colour_map;
  for (std::size_t i = 0; i < header[kColourCount]; ++i) {
    const std::size_t at = colours_at + i * kColourEntrySize;
    // Colour map channels have 16 bits, of which the high byte is kept: 0xFFFF becomes 255.
    colour_map.push_back({BigEndian32(dump, at),
                          {static_cast<std::uint8_t>(BigEndian16(dump, at + 4) >> 8),
                           static_cast<std::uint8_t>(BigEndian16(dump, at + 6) >> 8),
                           static_cast<std::uint8_t>(BigEndian16(dump, at + 8) >> 8)}});
  }
  const bool masked = header[kVisualClass] == kTrueColor || header[kVisualClass] == kDirectColor;
  const bool lsb_first = header[kByteOrder] == kLsbFirst;
  const ChannelMask red(header[kRedMask]), green(header[kGreenMask]), blue(header[kBlueMask]);

  RgbImage image(static_cast<int>(width), static_cast<int>(height));
  for (std::size_t y = 0; y < height; ++y) {
    const std::string_view row = dump.substr(image_at + y * bytes_per_line, bytes_per_line);
    for (std::size_t x = 0; x < width; ++x) {
      std::uint32_t pixel = 0;
      for (std::size_t i = 0; i < bytes_per_pixel; ++i) {
        // Bytes are taken from the most significant down, so a least-significant-first pixel is
        // read backwards: 10 20 30 00 (hex) becomes 0x00302010.
        const std::size_t byte = lsb_first ? bytes_per_pixel - 1 - i : i;
        pixel = pixel << 8 | static_cast<std::uint8_t>(row[x * bytes_per_pixel + byte]);
      }
      Rgb8 colour;
      if (masked) {
        colour = {red.Of(pixel), green.Of(pixel), blue.Of(pixel)};
      } else {
        // Entries are matched by their pixel value, not their position; a value without an entry
        // stays black.
        for (const ColourEntry& entry : colour_map) {
          if (entry.pixel == pixel) {
            colour = entry.colour;
            break;
          }
        }
      }
      image.Set(static_cast<int>(x), static_cast<int>(y), colour);
    }
  }
  return image;
}

}  // namespace e2e
