// The window's pixels as the conversion writes them: every output pixel of the picture
// shows the screen pixel that a click there reaches (ToScreen), with the pointer over the
// picture, and everything else is a black bar; rows with padding keep their padding.
#include "backends/sdl/frame_converter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "backends/sdl/window_layout.h"
#include "platform/framebuffer.h"
#include "platform/pointer_image.h"

namespace {

// A screen in which neighbouring pixels, rows and columns all differ.
platform::Framebuffer::Pixels Pattern() {
  platform::Framebuffer::Pixels pixels{};
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      pixels[static_cast<std::size_t>(y * 640 + x)] = static_cast<std::uint8_t>((x + 3 * y) % 16);
    }
  }
  return pixels;
}

std::uint32_t Argb(int colour) {
  const platform::Rgb& rgb = platform::kPalette[static_cast<std::size_t>(colour)];
  return 0xFF000000u | std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | rgb.b;
}

TEST(FrameConverter, EveryPixelShowsWhatAClickThereReachesAndTheBarsAreBlack) {
  const platform::Framebuffer::Pixels pixels = Pattern();
  // The pointer half off the right edge, so its clipping is covered too.
  const sdl::PointerState pointer{true, 634, 200};
  platform::Framebuffer::Pixels shown = pixels;
  platform::ForEachPointerPixel(pointer.x, pointer.y, [&](int x, int y, int colour) {
    shown[static_cast<std::size_t>(y * 640 + x)] = static_cast<std::uint8_t>(colour);
  });

  struct Case {
    int width, height;
  };
  const Case cases[] = {
      {640, 480},    // scale 1
      {1280, 960},   // scale 2
      {1920, 1440},  // scale 3
      {2560, 1920},  // scale 4
      {3200, 2400},  // scale 5
      {1920, 1080},  // full HD: 1440x1080 between bars left and right
      {800, 1000},   // bars above and below
      {1000, 700},   // no whole scale in either direction
  };
  for (const Case& c : cases) {
    const int pitch_pixels = c.width + 3;  // padding the conversion must leave alone
    constexpr std::uint32_t kPadding = 0x12345678u;
    std::vector<std::uint32_t> out(
        static_cast<std::size_t>(pitch_pixels) * static_cast<std::size_t>(c.height), kPadding);
    const sdl::Viewport viewport = sdl::Letterbox(c.width, c.height);
    sdl::ConvertFrame(pixels, pointer, viewport, out.data(), c.width, c.height, pitch_pixels * 4);

    int wrong = 0;
    for (int y = 0; y < c.height && wrong < 5; ++y) {
      for (int x = 0; x < pitch_pixels && wrong < 5; ++x) {
        std::uint32_t expected = kPadding;
        if (x < c.width) {
          const sdl::ScreenPoint point = sdl::ToScreen(viewport, x, y);
          expected = point.on_picture
                         ? Argb(shown[static_cast<std::size_t>(point.y * 640 + point.x)])
                         : sdl::kBarColour;
        }
        const std::uint32_t got = out[static_cast<std::size_t>(y * pitch_pixels + x)];
        if (got != expected) {
          ++wrong;
          ADD_FAILURE() << c.width << "x" << c.height << " at (" << x << ", " << y << "): got "
                        << std::hex << got << ", expected " << expected;
        }
      }
    }
  }
}

TEST(FrameConverter, AHiddenPointerLeavesThePictureAsItIs) {
  const platform::Framebuffer::Pixels pixels = Pattern();
  std::vector<std::uint32_t> out(640 * 480);
  sdl::ConvertFrame(pixels, sdl::PointerState{false, 10, 10}, out.data(), 640 * 4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_EQ(out[i], Argb(pixels[i])) << "pixel " << i;
  }
}

}  // namespace
