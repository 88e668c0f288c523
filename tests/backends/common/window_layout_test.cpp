// Where the picture sits in a scaled output: the starting scale, the letterbox and the way
// back from output pixels to the screen.
#include "backends/common/window_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowLayoutScale, IsTheLargestWholeScaleWithinNinetyPercentOfTheDisplay) {
  struct Case {
    // The height usually decides the scale: nine tenths of 1920x1080 is 1728x972, and 972 / 480 =
    // 2.025 gives 2.
    int width, height, scale;
  };
  // At 640x480 nine tenths of the display is less than the screen itself, yet the scale expected
  // is still 1, never 0.
  const Case cases[] = {
      {1024, 768, 1},  {1920, 1080, 2}, {1280, 1024, 1}, {2560, 1440, 2},
      {3840, 2160, 4}, {800, 600, 1},   {640, 480, 1},   {1440, 1080, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(backends::WindowScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
  }
}

TEST(WindowLayoutLetterbox, ScalesByTheLargestWholeNumberCentredWithBars) {
  struct Case {
    int width, height;
    backends::Viewport expected;
  };
  // The bars share what is left over, rounded down: 641 leaves one spare column, so x stays 0 and
  // the column falls on the right. Shrinking keeps the 4:3 shape: 200 rows allow 200 * 640 / 480 =
  // 266 columns, and (320 - 266) / 2 = 27.
  const Case cases[] = {
      {1280, 960, {0, 0, 1280, 960}},
      {1024, 768, {192, 144, 640, 480}},   // 1.6 would fit; 1 is the whole scale
      {1920, 1080, {320, 60, 1280, 960}},  // 2, not 2.25
      {800, 1000, {80, 260, 640, 480}},
      {641, 480, {0, 0, 640, 480}},
      {639, 480, {0, 0, 639, 479}},  // smaller than the screen: shrunk to fit
      {320, 200, {27, 0, 266, 200}},
  };
  for (const Case& c : cases) {
    const backends::Viewport v = backends::Letterbox(c.width, c.height);
    EXPECT_EQ(v.x, c.expected.x) << c.width << "x" << c.height;
    EXPECT_EQ(v.y, c.expected.y) << c.width << "x" << c.height;
    EXPECT_EQ(v.width, c.expected.width) << c.width << "x" << c.height;
    EXPECT_EQ(v.height, c.expected.height) << c.width << "x" << c.height;
  }
}

TEST(WindowLayoutLetterbox, MapsOutputPixelsBackToTheScreenAndClampsTheBars) {
  const backends::Viewport v = backends::Letterbox(1920, 1080);  // scale 2 from (320, 60)
  struct Case {
    int x, y, screen_x, screen_y;
    // False for a pixel in the bars, whose coordinates are still expected to be the nearest ones
    // on the screen.
    bool on_picture;
  };
  // The picture covers x 320 to 1599 and y 60 to 1019. Both pixels of a doubled pair give one
  // screen pixel, so 320 and 321 are 0 and 322 is 1. At (319, 500) x is held at 0 while y is still
  // (500 - 60) / 2 = 220.
  const Case cases[] = {
      {320, 60, 0, 0, true},        {1599, 1019, 639, 479, true}, {960, 540, 320, 240, true},
      {321, 61, 0, 0, true},        {322, 62, 1, 1, true},        {319, 500, 0, 220, false},
      {1600, 500, 639, 220, false}, {500, 59, 90, 0, false},      {0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    const backends::ScreenPoint p = backends::ToScreen(v, c.x, c.y);
    EXPECT_EQ(p.x, c.screen_x) << c.x << "," << c.y;
    EXPECT_EQ(p.y, c.screen_y) << c.x << "," << c.y;
    EXPECT_EQ(p.on_picture, c.on_picture) << c.x << "," << c.y;
  }
}

}  // namespace
