// Bit images: rectangles of colour numbers in the 16-colour EGA/VGA layout that getimage
// writes, putimage reads and the disk picture file holds. The layout is the word width-1,
// the word height-1 (both little-endian), then for each row the four bit planes of
// ceil(width/8) bytes each, in the order colour bit 3, 2, 1, 0, the leftmost pixel in the
// most significant bit and unused bits zero, then two zero bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

struct BitImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // colour numbers, row by row from the top left

  std::size_t IndexOf(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  }
  int At(int x, int y) const { return pixels[IndexOf(x, y)]; }
};

// The bytes of the layout for a width x height image, header and trailing bytes included.
std::size_t BitImageBytes(int width, int height);

// Reads an image from data such as the disk picture file. Refuses (answers false and leaves
// `out` alone) data that is empty, of 65,536 bytes or more, or shorter than the header and
// the rows its width and height need; the two trailing bytes are not required.
bool DecodeBitImage(std::span<const std::uint8_t> data, BitImage& out);

// Draws an image onto the screen with its top left corner at (left, top), replacing what was
// there; the parts off the screen are left out.
void PutBitImage(int left, int top, const BitImage& image);

}  // namespace platform
