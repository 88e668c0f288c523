// Makes the program's icons from the disk picture the title screen shows: one square PNG a
// size, for the desktop's hicolor icon theme, written as <folder>/<N>x<N>/apps/<name>.png.
//
//   make_icons <disk picture> <folder> <name> <size>...
//
// The picture is centred on a clear square. Each icon pixel takes the colour that covers
// most of the picture's pixels under it, so the case, shutter and label keep their own
// colours at every size instead of being blended into colours the picture never had.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "backends/common/png_writer.h"
#include "platform/bit_image.h"
#include "platform/framebuffer.h"

namespace {

constexpr std::uint8_t kClear = 16;  // the palette entry after the sixteen colours

// The picture on a clear square as wide as its longer side. The disk's cut corner shows the
// black behind it: the black reached from the top right corner becomes clear too.
std::vector<std::uint8_t> OnClearSquare(const platform::BitImage& picture, int& side) {
  side = std::max(picture.width, picture.height);
  const int left = (side - picture.width) / 2, top = (side - picture.height) / 2;
  std::vector<std::uint8_t> square(static_cast<std::size_t>(side * side), kClear);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      square[static_cast<std::size_t>((top + y) * side + left + x)] =
          static_cast<std::uint8_t>(picture.At(x, y));
    }
  }
  std::vector<std::pair<int, int>> pending{{left + picture.width - 1, top}};
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    if (x < left || y < top || x >= left + picture.width || y >= top + picture.height) {
      continue;
    }
    std::uint8_t& pixel = square[static_cast<std::size_t>(y * side + x)];
    if (pixel != platform::BLACK) {
      continue;
    }
    pixel = kClear;
    pending.insert(pending.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  return square;
}

// The square scaled to size x size: each pixel the colour most common in its share of the
// square (at least one pixel of it, so growing repeats pixels).
std::vector<std::uint8_t> Scaled(const std::vector<std::uint8_t>& square, int side, int size) {
  std::vector<std::uint8_t> icon(static_cast<std::size_t>(size * size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int x0 = x * side / size, y0 = y * side / size;
      const int x1 = std::max(x0 + 1, (x + 1) * side / size);
      const int y1 = std::max(y0 + 1, (y + 1) * side / size);
      std::array<int, kClear + 1> votes{};
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          ++votes[square[static_cast<std::size_t>(sy * side + sx)]];
        }
      }
      std::size_t winner = 0;
      for (std::size_t colour = 1; colour < votes.size(); ++colour) {
        winner = votes[colour] > votes[winner] ? colour : winner;
      }
      icon[static_cast<std::size_t>(y * size + x)] = static_cast<std::uint8_t>(winner);
    }
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fputs("usage: make_icons <disk picture> <folder> <name> <size>...\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  platform::BitImage picture;
  if (!platform::DecodeBitImage(data, picture)) {
    std::fprintf(stderr, "make_icons: %s is not a picture\n", argv[1]);
    return 1;
  }
  int side = 0;
  const std::vector<std::uint8_t> square = OnClearSquare(picture, side);

  std::array<platform::Rgb, kClear + 1> palette{};
  std::copy(platform::kPalette.begin(), platform::kPalette.end(), palette.begin());
  std::array<std::uint8_t, kClear + 1> opacity{};
  opacity.fill(255);
  opacity[kClear] = 0;

  for (int i = 4; i < argc; ++i) {
    const int size = std::stoi(argv[i]);
    const std::string dimensions = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[2]) / dimensions / "apps";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (std::string(argv[3]) + ".png")).string();
    if (!backends::WriteIndexedPng(path, size, size, Scaled(square, side, size), palette,
                                   opacity)) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
