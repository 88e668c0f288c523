// A screen dump in X's window-dump format, as `xwd` writes it, read into plain RGB pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace e2e {

struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb8&) const = default;
};

class RgbImage {
 public:
  RgbImage() = default;
  RgbImage(int width, int height) : width_(width), height_(height), pixels_(Size(width, height)) {}

  int width() const { return width_; }
  int height() const { return height_; }
  // Outside the image reads as black.
  Rgb8 At(int x, int y) const;
  void Set(int x, int y, Rgb8 colour) { pixels_[Index(x, y)] = colour; }

 private:
  static std::size_t Size(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb8> pixels_;
};

// Decodes a ZPixmap dump of 8 to 32 bits a pixel: true and direct colour through the
// channel masks, the other visuals through the dump's colour map. Nothing for anything else
// or a dump cut short.
std::optional<RgbImage> DecodeXwd(std::string_view dump);

}  // namespace e2e
