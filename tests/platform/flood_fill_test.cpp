// Flood fill: bounded by the border colour only, 4-connected, and safe on any region size.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/graphics.h"
#include "support/colour_checks.h"
#include "support/scripted_test.h"

using namespace platform;

namespace {

using testing_support::CountOf;
using testing_support::PixelsOf;

class FloodFillTest : public ScriptedTest {};

void Outline(int left, int top, int right, int bottom) {
  moveto(left, top);
  lineto(right, top);
  lineto(right, bottom);
  lineto(left, bottom);
  lineto(left, top);
}

TEST_F(FloodFillTest, FillsInsideTheBorderOverEveryOtherColour) {
  setcolor(RED);
  Outline(100, 100, 200, 150);
  putpixel(120, 120, GREEN);
  putpixel(150, 130, BLUE);
  putpixel(300, 300, GREEN);  // outside
  setfillstyle(SOLID_FILL, YELLOW);
  floodfill(150, 125, RED);
  EXPECT_TRUE(RectIs(101, 101, 199, 149, YELLOW));
  EXPECT_EQ(CountOf(RED), 2 * 101 + 2 * 49);
  EXPECT_EQ(Pixel(300, 300), GREEN);
  EXPECT_EQ(Pixel(99, 125), BLACK);
}

TEST_F(FloodFillTest, DiagonalGapInTheBorderHolds) {
  setcolor(RED);
  Outline(50, 50, 250, 250);
  line(50, 50, 250, 250);  // touches itself only at corners from one step to the next
  setfillstyle(SOLID_FILL, YELLOW);
  floodfill(200, 100, RED);
  EXPECT_EQ(Pixel(200, 100), YELLOW);
  EXPECT_EQ(Pixel(100, 200), BLACK) << "the fill leaked through a corner";
  EXPECT_EQ(CountOf(YELLOW), 199 * 198 / 2);
}

TEST_F(FloodFillTest, SeedOnTheBorderOrOffTheScreenDoesNothing) {
  setcolor(RED);
  Outline(100, 100, 200, 150);
  const Frame before = Snapshot();
  setfillstyle(SOLID_FILL, YELLOW);
  floodfill(100, 120, RED);
  floodfill(-1, 10, RED);
  floodfill(640, 10, RED);
  floodfill(10, 480, RED);
  EXPECT_TRUE(RectMatches(0, 0, 639, 479, before));
}

TEST_F(FloodFillTest, FillColourAlreadyInTheRegionStillFillsAllOfIt) {
  setfillstyle(SOLID_FILL, GREEN);
  bar(0, 0, 639, 479);
  for (int x = 0; x < 640; x += 2) {
    line(x, 0, x, 479);  // white stripes among the green
  }
  setfillstyle(SOLID_FILL, GREEN);
  floodfill(1, 1, RED);
  EXPECT_TRUE(RectIs(0, 0, 639, 479, GREEN));
}

TEST_F(FloodFillTest, LongWindingRegionFillsWithoutRunningOutOfStack) {
  // A serpentine: walls every other column, open alternately at the bottom and the top, so
  // the region is one path about 150,000 pixels long.
  setcolor(RED);
  for (int x = 1; x < 639; x += 2) {
    const bool open_at_bottom = (x / 2) % 2 == 0;
    line(x, open_at_bottom ? 0 : 1, x, open_at_bottom ? 478 : 479);
  }
  setfillstyle(SOLID_FILL, BLUE);
  floodfill(0, 0, RED);
  EXPECT_EQ(CountOf(BLACK), 0);
  EXPECT_EQ(CountOf(BLUE) + CountOf(RED), 640 * 480);
}

TEST_F(FloodFillTest, FaceFillsTheDiscInsideItsCircle) {
  setcolor(YELLOW);
  circle(319, 239, 100);
  setfillstyle(SOLID_FILL, YELLOW);
  floodfill(319, 239, YELLOW);
  for (const auto& [x, y] : PixelsOf(YELLOW)) {
    EXPECT_LE(std::hypot(x - 319, y - 239), 100.6);
  }
  const double area = std::numbers::pi * 100 * 100;
  EXPECT_NEAR(CountOf(YELLOW), area, area * 0.02);
  EXPECT_TRUE(RectIs(319 - 70, 239 - 70, 319 + 70, 239 + 70, YELLOW));
}

}  // namespace
