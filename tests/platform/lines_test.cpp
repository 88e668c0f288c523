// Lines: both end points, one pixel per step of the longer axis in every octant, the same
// pixels either way round, the current position, and clipping at the screen edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "platform/graphics.h"
#include "support/case_name.h"
#include "support/colour_checks.h"
#include "support/scripted_test.h"

using namespace platform;

namespace {

using testing_support::CountOf;
using testing_support::PixelsOf;

// Draws lines with known end points and reads the screen back to check which pixels were lit. The
// parameterised tests run over a table of segments leaving one centre point, and judge each line
// by its pixel count, its distance from the exact line and its equality with the reversed line.
// The plain tests cover the current position, which lineto shares with moveto, and lines that run
// partly or wholly off the screen.
class LinesTest : public ScriptedTest {};

struct Segment {
  const char* name;
  int x1, y1, x2, y2;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the segment's name
// instead of its raw bytes.
void PrintTo(const Segment& segment, std::ostream* os) {
  *os << segment.name;
}

class LineShapeTest : public LinesTest, public ::testing::WithParamInterface<Segment> {};

// From (320, 240) into each octant, shallow and steep, plus the axis and diagonal cases.
INSTANTIATE_TEST_SUITE_P(Octants, LineShapeTest,
                         ::testing::Values(Segment{"east_shallow", 320, 240, 420, 263},
                                           Segment{"south_steep", 320, 240, 343, 340},
                                           Segment{"south_west_steep", 320, 240, 297, 340},
                                           Segment{"west_shallow", 320, 240, 220, 263},
                                           Segment{"west_shallow_up", 320, 240, 220, 217},
                                           Segment{"north_steep_left", 320, 240, 297, 140},
                                           Segment{"north_steep_right", 320, 240, 343, 140},
                                           Segment{"east_shallow_up", 320, 240, 420, 217},
                                           Segment{"horizontal", 320, 240, 400, 240},
                                           Segment{"vertical_up", 320, 240, 320, 160},
                                           Segment{"diagonal", 320, 240, 260, 300},
                                           Segment{"single_point", 320, 240, 320, 240}),
                         testing_support::CaseName{});

TEST_P(LineShapeTest, DrawsBothEndsOnePixelPerMajorStepOnTheIdealLine) {
  const Segment s = GetParam();
  line(s.x1, s.y1, s.x2, s.y2);
  const auto pixels = PixelsOf(WHITE);
  const int dx = s.x2 - s.x1;
  const int dy = s.y2 - s.y1;
  // For east_shallow dx is 100 and dy is 23, so major is 100 and 101 pixels are expected;
  // single_point has major 0 and expects one.
  const int major = std::max(std::abs(dx), std::abs(dy));

  EXPECT_EQ(Pixel(s.x1, s.y1), WHITE);
  EXPECT_EQ(Pixel(s.x2, s.y2), WHITE);
  ASSERT_EQ(static_cast<int>(pixels.size()), major + 1);
  std::set<int> major_positions;
  for (const auto& [x, y] : pixels) {
    major_positions.insert(std::abs(dx) >= std::abs(dy) ? x : y);
    // With major 0 the division below would be by zero. For east_shallow at x 370, t is 0.5 and
    // the ideal y is 251.5, so both 251 and 252 pass.
    if (major > 0) {
      // Off the ideal line by at most half a pixel along the shorter axis.
      const double t = std::abs(dx) >= std::abs(dy) ? double(x - s.x1) / dx : double(y - s.y1) / dy;
      const double ideal_minor = std::abs(dx) >= std::abs(dy) ? s.y1 + t * dy : s.x1 + t * dx;
      const int minor = std::abs(dx) >= std::abs(dy) ? y : x;
      EXPECT_LE(std::abs(minor - ideal_minor), 0.5) << "at (" << x << ", " << y << ")";
    }
  }
  // As many distinct positions as pixels means that no step along the longer axis is drawn twice
  // or skipped.
  EXPECT_EQ(static_cast<int>(major_positions.size()), major + 1) << "one pixel per step";
}

// Ties decide this test: halfway along east_shallow the ideal y is 251.5, and both directions have
// to round it to the same row.
TEST_P(LineShapeTest, ReverseLineDrawsTheSamePixels) {
  const Segment s = GetParam();
  line(s.x1, s.y1, s.x2, s.y2);
  const auto forward = PixelsOf(WHITE);
  // Without this the first line would still be on the screen and hide pixels the reverse line
  // misses.
  cleardevice();
  line(s.x2, s.y2, s.x1, s.y1);
  EXPECT_EQ(PixelsOf(WHITE), forward);
}

TEST_F(LinesTest, LinetoMovesThePositionAndLineDoesNot) {
  setcolor(LIGHTGREEN);
  moveto(10, 10);
  lineto(20, 10);
  lineto(20, 20);
  line(100, 100, 110, 100);
  lineto(30, 20);  // goes on from (20, 20), not from the end of line()
  EXPECT_TRUE(RectIs(10, 10, 20, 10, LIGHTGREEN));
  EXPECT_TRUE(RectIs(20, 10, 20, 20, LIGHTGREEN));
  EXPECT_TRUE(RectIs(20, 20, 30, 20, LIGHTGREEN));
  EXPECT_TRUE(RectIs(100, 100, 110, 100, LIGHTGREEN));
  // The corners (20, 10) and (20, 20) are shared, so the second and third strokes add ten new
  // pixels each, 42 in all.
  EXPECT_EQ(CountOf(LIGHTGREEN), 11 + 10 + 10 + 11);
}

TEST_F(LinesTest, PixelsBeyondTheEdgeAreLeftOutWithoutWrapping) {
  line(630, 100, 700, 100);
  EXPECT_TRUE(RectIs(630, 100, 639, 100, WHITE));
  // If x were not bounded, columns 640 to 700 of row 100 would land on columns 0 to 60 of row 101.
  EXPECT_TRUE(RectIs(0, 101, 70, 101, BLACK)) << "nothing wraps onto the next row";

  line(-10, -10, 10, 10);
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(Pixel(i, i), WHITE);
  }
  EXPECT_TRUE(RectIs(629, 469, 639, 479, BLACK)) << "nothing wraps to the far corner";

  // Both ends lie far outside, yet the visible middle has to come out without a gap.
  line(-100000, 5, 100000, 5);
  EXPECT_TRUE(RectIs(0, 5, 639, 5, WHITE));

  cleardevice();
  line(-50, 600, 900, 500);  // wholly below the screen
  line(700, -40, 800, 900);  // wholly right of it
  EXPECT_TRUE(RectIs(0, 0, 639, 479, BLACK));
}

}  // namespace
