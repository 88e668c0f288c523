// Bars, circles, arcs and filled ellipses at pixel level.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/graphics.h"
#include "support/colour_checks.h"
#include "support/scripted_test.h"

using namespace platform;

namespace {

using testing_support::Box;
using testing_support::BoxOf;
using testing_support::CountOf;
using testing_support::PixelsOf;

// Draws bars, circles, arcs and filled ellipses, then checks single pixels, solid rectangles,
// colour counts and bounding boxes. A count alongside a rectangle or box check catches stray
// pixels that the position checks alone would miss. Screen contents add up within a test, so those
// that draw several cases call cleardevice between them, and the tests on a coloured background
// first paint it with a full-screen bar.
class ShapesTest : public ScriptedTest {};

constexpr int kCx = 319;
constexpr int kCy = 239;

struct Corners {
  int left, top, right, bottom;
};

TEST_F(ShapesTest, BarFillsBothCornersWithTheFillColourWhicheverWayRound) {
  // Four ways to name the same rectangle by opposite corners. Both corners are inclusive, so
  // columns 10 to 30 and rows 20 to 40 give 21 * 21 pixels.
  const Corners orders[] = {{10, 20, 30, 40}, {30, 40, 10, 20}, {30, 20, 10, 40}, {10, 40, 30, 20}};
  for (const Corners& c : orders) {
    cleardevice();
    setcolor(RED);  // the outline colour plays no part
    setfillstyle(SOLID_FILL, BLUE);
    bar(c.left, c.top, c.right, c.bottom);
    EXPECT_TRUE(RectIs(10, 20, 30, 40, BLUE));
    EXPECT_EQ(CountOf(BLUE), 21 * 21);
    EXPECT_EQ(CountOf(RED), 0);
  }
  cleardevice();
  setfillstyle(SOLID_FILL, WHITE);
  bar(5, 5, 5, 5);
  EXPECT_EQ(CountOf(WHITE), 1);
  EXPECT_EQ(Pixel(5, 5), WHITE);
}

TEST_F(ShapesTest, BarIsClippedAtTheScreenEdge) {
  setfillstyle(SOLID_FILL, GREEN);
  bar(-10, -10, 5, 5);
  bar(630, 470, 700, 500);
  EXPECT_TRUE(RectIs(0, 0, 5, 5, GREEN));
  EXPECT_TRUE(RectIs(630, 470, 639, 479, GREEN));
  // The first bar keeps columns and rows 0 to 5, 36 pixels; the second keeps columns 630 to 639
  // and rows 470 to 479, 100 pixels.
  EXPECT_EQ(CountOf(GREEN), 36 + 100);
}

TEST_F(ShapesTest, CircleTouchesItsFourExtremesAndIsSymmetric) {
  circle(kCx, kCy, 100);
  EXPECT_EQ(Pixel(kCx, kCy - 100), WHITE);
  EXPECT_EQ(Pixel(kCx + 100, kCy), WHITE);
  EXPECT_EQ(Pixel(kCx, kCy + 100), WHITE);
  EXPECT_EQ(Pixel(kCx - 100, kCy), WHITE);
  const Box box = BoxOf(WHITE);
  EXPECT_EQ(box.left, kCx - 100);
  EXPECT_EQ(box.right, kCx + 100);
  EXPECT_EQ(box.top, kCy - 100);
  EXPECT_EQ(box.bottom, kCy + 100);
  // Each lit pixel must have its mirror images lit as well, left to right, top to bottom and
  // across the diagonal, which together cover the eight octants. The distance limit of 0.6 leaves
  // a little over half a pixel for rounding to the grid.
  for (const auto& [x, y] : PixelsOf(WHITE)) {
    const int dx = x - kCx;
    const int dy = y - kCy;
    EXPECT_EQ(Pixel(kCx - dx, kCy + dy), WHITE);
    EXPECT_EQ(Pixel(kCx + dx, kCy - dy), WHITE);
    EXPECT_EQ(Pixel(kCx + dy, kCy + dx), WHITE) << "square pixels: the octants mirror";
    EXPECT_LT(std::abs(std::hypot(dx, dy) - 100.0), 0.6) << "at (" << x << ", " << y << ")";
  }
}

TEST_F(ShapesTest, SmallCircles) {
  circle(50, 50, 0);
  EXPECT_EQ(CountOf(WHITE), 1);
  EXPECT_EQ(Pixel(50, 50), WHITE);
  cleardevice();
  circle(50, 50, 1);
  EXPECT_EQ(CountOf(WHITE), 4) << "the four neighbours of the centre";
  EXPECT_EQ(Pixel(50, 50), BLACK);
}

// The angle of a pixel around a centre, counter-clockwise from +x with y growing downward.
double AngleOf(int x, int y, int cx, int cy) {
  // cy - y turns the downward screen axis into an upward one. atan2 gives -180 to 180, so negative
  // results are moved up by a full turn: a pixel straight below the centre yields -90 and becomes
  // 270.
  const double degrees = std::atan2(cy - y, x - cx) * 180.0 / std::numbers::pi;
  return degrees < 0 ? degrees + 360.0 : degrees;
}

TEST_F(ShapesTest, SmileArcHasItsLowestPointStraightBelowTheCentre) {
  // The arc's centre is at y 189, so with radius 100 its lowest point is at 289, which is kCy +
  // 50.
  const int arc_cy = kCy - 50;
  arc(kCx, arc_cy, 225, 315, 100);
  const Box box = BoxOf(WHITE);
  EXPECT_EQ(box.bottom, kCy + 50);
  EXPECT_EQ(Pixel(kCx, kCy + 50), WHITE);
  // The ends lie at 225 and 315 degrees: about 71 pixels left and right, 71 below.
  EXPECT_NEAR(box.left, kCx - 71, 1);
  EXPECT_NEAR(box.right, kCx + 71, 1);
  // The ends are the highest points of this arc, since it only dips between them; 100 * sin(45
  // degrees) is about 70.7.
  EXPECT_NEAR(box.top, arc_cy + 71, 1);
  for (const auto& [x, y] : PixelsOf(WHITE)) {
    const double angle = AngleOf(x, y, kCx, arc_cy);
    EXPECT_GE(angle, 225.0);
    EXPECT_LE(angle, 315.0);
  }
}

TEST_F(ShapesTest, ArcsCoverTheirAngleRangeOnly) {
  // The four expectations are flags, 1 where the arc passes through that extreme. The range 315 to
  // 45 crosses zero degrees, so it must include the rightmost point and not run the long way
  // round.
  struct Case {
    int start, end;
    int expect_top, expect_right, expect_bottom, expect_left;  // extremes touched or not
  };
  // Which of the points at 90, 0, 270 and 180 degrees each arc includes.
  const Case cases[] = {
      {0, 90, 1, 1, 0, 0},   {90, 180, 1, 0, 0, 1}, {180, 270, 0, 0, 1, 1},
      {315, 45, 0, 1, 0, 0}, {0, 360, 1, 1, 1, 1},  {45, 135, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    cleardevice();
    arc(kCx, kCy, c.start, c.end, 50);
    // Two truth values are compared, so a pixel lit where the flag is 0 fails just as a missing
    // one does.
    EXPECT_EQ(Pixel(kCx, kCy - 50) == WHITE, c.expect_top != 0) << c.start << ".." << c.end;
    EXPECT_EQ(Pixel(kCx + 50, kCy) == WHITE, c.expect_right != 0) << c.start << ".." << c.end;
    EXPECT_EQ(Pixel(kCx, kCy + 50) == WHITE, c.expect_bottom != 0) << c.start << ".." << c.end;
    EXPECT_EQ(Pixel(kCx - 50, kCy) == WHITE, c.expect_left != 0) << c.start << ".." << c.end;
  }
  cleardevice();
  // A full-turn arc must light exactly the pixels of the circle, with no gap or extra pixel where
  // its start and end meet.
  arc(kCx, kCy, 0, 360, 50);
  const auto whole = PixelsOf(WHITE);
  cleardevice();
  circle(kCx, kCy, 50);
  EXPECT_EQ(PixelsOf(WHITE), whole);
}

TEST_F(ShapesTest, FourSmileArcsMakeAFourPixelBand) {
  setcolor(BLACK);
  setfillstyle(SOLID_FILL, YELLOW);
  bar(0, 0, 639, 479);
  // Lifting the centre from 50 to 53 moves the lowest point from kCy + 50 up to kCy + 47, one row
  // per arc, so the four arcs touch without a gap under the centre.
  for (int lift = 50; lift <= 53; ++lift) {
    arc(kCx, kCy - lift, 225, 315, 100);
  }
  EXPECT_TRUE(RectIs(kCx, kCy + 47, kCx, kCy + 50, BLACK));
  EXPECT_EQ(Pixel(kCx, kCy + 46), YELLOW);
  EXPECT_EQ(Pixel(kCx, kCy + 51), YELLOW);
}

TEST_F(ShapesTest, FillellipseOutlinesInTheColourAndFillsInTheFillColour) {
  // A third colour for the background tells pixels outside the ellipse apart from both its outline
  // and its inside.
  setfillstyle(SOLID_FILL, LIGHTGRAY);
  bar(0, 0, 639, 479);
  setcolor(BLACK);
  setfillstyle(SOLID_FILL, YELLOW);
  fillellipse(100, 100, 5, 10);
  EXPECT_EQ(Pixel(100, 90), BLACK);
  EXPECT_EQ(Pixel(100, 110), BLACK);
  EXPECT_EQ(Pixel(95, 100), BLACK);
  EXPECT_EQ(Pixel(105, 100), BLACK);
  EXPECT_TRUE(RectIs(97, 95, 103, 105, YELLOW)) << "the inside";
  const Box outline = BoxOf(BLACK);
  EXPECT_EQ(outline.left, 95);
  EXPECT_EQ(outline.right, 105);
  EXPECT_EQ(outline.top, 90);
  EXPECT_EQ(outline.bottom, 110);
  EXPECT_TRUE(BoxOf(YELLOW).left > 95 && BoxOf(YELLOW).right < 105);
  // Each row of the ellipse is outline, then inside, then outline: nothing outside is painted.
  for (int y = 90; y <= 110; ++y) {
    // Starts one column left of the ellipse's leftmost pixel and walks right over the background.
    // The first other pixel must be outline; fill colour that leaked past the outline would be met
    // first and fail.
    int x = 94;
    while (Pixel(x, y) == LIGHTGRAY) {
      ++x;
    }
    EXPECT_EQ(Pixel(x, y), BLACK) << "row " << y;
  }
}

TEST_F(ShapesTest, EyeBecomesSolidBlackWhenFloodFilledInsideItsOutline) {
  setfillstyle(SOLID_FILL, YELLOW);
  bar(0, 0, 639, 479);
  setcolor(BLACK);
  // The fill colour is still yellow here, so the eye begins as a black outline around a yellow
  // inside, which leaves the flood fill something to paint.
  fillellipse(kCx + 25, kCy - 25, 5, 10);
  setfillstyle(SOLID_FILL, BLACK);
  floodfill(kCx + 25, kCy - 25, BLACK);
  const int black = CountOf(BLACK);
  EXPECT_TRUE(RectIs(kCx + 22, kCy - 33, kCx + 28, kCy - 17, BLACK));
  // The screen has 307200 pixels. If anything but black and yellow appeared, the two counts would
  // no longer add up to that.
  EXPECT_EQ(CountOf(YELLOW), 640 * 480 - black) << "the fill stayed inside the eye";
  const Box eye = BoxOf(BLACK);
  EXPECT_EQ(eye.left, kCx + 20);
  EXPECT_EQ(eye.right, kCx + 30);
  EXPECT_EQ(eye.top, kCy - 35);
  EXPECT_EQ(eye.bottom, kCy - 15);
}

TEST_F(ShapesTest, FlatEllipsesAreLines) {
  // With one radius zero the ellipse shrinks to a line through the centre: 6 + 1 + 6 = 13 pixels
  // across, and 4 + 1 + 4 = 9 down in the second case.
  fillellipse(100, 100, 6, 0);
  EXPECT_TRUE(RectIs(94, 100, 106, 100, WHITE));
  EXPECT_EQ(CountOf(WHITE), 13);
  cleardevice();
  fillellipse(100, 100, 0, 4);
  EXPECT_TRUE(RectIs(100, 96, 100, 104, WHITE));
  EXPECT_EQ(CountOf(WHITE), 9);
}

}  // namespace
