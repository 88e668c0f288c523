// The window's pixels as the conversion writes them: every output pixel of the picture
// shows the screen pixel that a click there reaches (ToScreen), with the pointer over the
// picture, and everything else is a black bar; rows with padding keep their padding.
#include "backends/common/frame_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "backends/common/window_layout.h"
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
  const backends::PointerState pointer{true, 634, 200};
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
      {1920, 1080},  // full HD: scale 2 with bars on all four sides
      {800, 1000},   // scale 1, taller than wide
      {1000, 700},   // no whole scale in either direction
      {400, 300},    // smaller than the screen: shrunk
  };
  for (const Case& c : cases) {
    const int pitch_pixels = c.width + 3;  // padding the conversion must leave alone
    constexpr std::uint32_t kPadding = 0x12345678u;
    std::vector<std::uint32_t> out(
        static_cast<std::size_t>(pitch_pixels) * static_cast<std::size_t>(c.height), kPadding);
    const backends::Viewport viewport = backends::Letterbox(c.width, c.height);
    backends::ConvertFrame(pixels, pointer, viewport, out.data(), c.width, c.height,
                           pitch_pixels * 4);

    int wrong = 0;
    for (int y = 0; y < c.height && wrong < 5; ++y) {
      for (int x = 0; x < pitch_pixels && wrong < 5; ++x) {
        std::uint32_t expected = kPadding;
        if (x < c.width) {
          const backends::ScreenPoint point = backends::ToScreen(viewport, x, y);
          expected = point.on_picture
                         ? Argb(shown[static_cast<std::size_t>(point.y * 640 + point.x)])
                         : backends::kBarColour;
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

// Converting some screen rows writes exactly the output rows that show them, bars beside the
// picture included, as a whole conversion writes them, and leaves every other row alone.
TEST(FrameConverter, SomeRowsBecomeTheOutputRowsThatShowThemAndNoOthers) {
  const platform::Framebuffer::Pixels pixels = Pattern();
  const backends::PointerState pointer{true, 300, 100};
  struct Case {
    int width, height;
    platform::RowSpan rows;
  };
  const Case cases[] = {
      {640, 480, {0, 1}},      {640, 480, {479, 480}},  {1280, 960, {100, 117}},
      {1920, 1440, {0, 480}},  {1920, 1080, {37, 38}},  {800, 1000, {200, 300}},
      {1000, 700, {1, 479}},   {1000, 700, {-5, 3}},    {1280, 960, {470, 500}},
      {1280, 960, {300, 300}}, {1000, 700, {250, 251}}, {400, 300, {100, 140}},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + " rows " +
                             std::to_string(c.rows.top) + ".." + std::to_string(c.rows.bottom);
    const backends::Viewport viewport = backends::Letterbox(c.width, c.height);
    const std::size_t size = static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height);
    std::vector<std::uint32_t> whole(size);
    backends::ConvertFrame(pixels, pointer, viewport, whole.data(), c.width, c.height, c.width * 4);
    constexpr std::uint32_t kUntouched = 0x12345678u;
    std::vector<std::uint32_t> some(size, kUntouched);
    const platform::RowSpan written =
        backends::ConvertRows(pixels, pointer, viewport, some.data(), c.width, c.width * 4, c.rows);

    for (int y = 0; y < c.height; ++y) {
      const backends::ScreenPoint point = backends::ToScreen(viewport, viewport.x, y);
      const bool shows_a_row = point.on_picture && point.y >= c.rows.top && point.y < c.rows.bottom;
      EXPECT_EQ(y >= written.top && y < written.bottom, shows_a_row) << name << ", row " << y;
      const auto row = static_cast<std::ptrdiff_t>(y) * c.width;
      const bool as_whole =
          std::equal(some.begin() + row, some.begin() + row + c.width, whole.begin() + row);
      const bool untouched = std::all_of(some.begin() + row, some.begin() + row + c.width,
                                         [](std::uint32_t pixel) { return pixel == kUntouched; });
      EXPECT_TRUE(shows_a_row ? as_whole : untouched) << name << ", row " << y;
    }
  }
}

TEST(FrameConverter, AHiddenPointerLeavesThePictureAsItIs) {
  const platform::Framebuffer::Pixels pixels = Pattern();
  std::vector<std::uint32_t> out(640 * 480);
  backends::ConvertFrame(pixels, backends::PointerState{false, 10, 10}, out.data(), 640 * 4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_EQ(out[i], Argb(pixels[i])) << "pixel " << i;
  }
}

}  // namespace
