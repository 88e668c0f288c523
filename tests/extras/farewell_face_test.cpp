// The farewell face: the face, eyes, smile and red mark at their places on the 640x480
// screen, the trickle's rows and its drift, the fixed waits and the same path on every run.
#include "extras/farewell_face.h"

#include <cstdint>
#include <vector>

#include "extras/extras_fixture.h"
#include "platform/context.h"
#include "platform/graphics.h"
#include "platform/runtime.h"

namespace {

using platform::BLACK;
using platform::RED;
using platform::YELLOW;

constexpr int cx = 319;
constexpr int cy = 239;
constexpr int kFirstTrickleRow = cy - 49;  // 190
constexpr int kLastTrickleRow = cy + 49;   // 288

class FarewellFaceTest : public ExtrasTest {
 protected:
  // Runs the face; answers how long it took, in virtual milliseconds.
  std::uint64_t RunFace() {
    const std::uint64_t start = script().NowMs();
    extras::HaveNiceDay();
    return script().NowMs() - start;
  }

  // The trickle's centre column on each of its rows, after checking that each row holds
  // exactly five red pixels side by side.
  static std::vector<int> TricklePath() {
    std::vector<int> path;
    for (int y = kFirstTrickleRow; y <= kLastTrickleRow; ++y) {
      const Box row = BoxOf(RED, 0, y, platform::kScreenWidth - 1, y);
      EXPECT_EQ(row.right - row.left, 4) << "row " << y;
      EXPECT_TRUE(RectIs(row.left, y, row.right, y, RED)) << "row " << y;
      path.push_back((row.left + row.right) / 2);
    }
    return path;
  }
};

TEST_F(FarewellFaceTest, FaceIsDrawnAndHeldTwoSecondsBeforeTheMarkAndTheTrickle) {
  PaintPattern();
  WhenWaiting([] {
    // The first wait is the two seconds with the face alone: cleared, yellow, no red yet.
    EXPECT_TRUE(BoxOf(RED).Empty());
    const Box face = BoxOf(YELLOW);
    EXPECT_EQ(face.left, cx - 100);
    EXPECT_EQ(face.right, cx + 100);
    EXPECT_EQ(face.top, cy - 100);
    EXPECT_EQ(face.bottom, cy + 100);
    EXPECT_TRUE(RectIs(0, 0, 639, cy - 101, BLACK));
  });

  // Two seconds, then 40 milliseconds before each of the 99 rows.
  EXPECT_EQ(RunFace(), 2000u + 99u * 40u);
  SavePng("farewell_face", false);

  // The face: a yellow disc of radius 100 on a cleared screen.
  EXPECT_EQ(Pixel(cx - 100, cy), YELLOW);
  EXPECT_EQ(Pixel(cx + 100, cy), YELLOW);
  EXPECT_EQ(Pixel(cx, cy - 100), YELLOW);
  EXPECT_EQ(Pixel(cx, cy + 100), YELLOW);
  EXPECT_EQ(Pixel(cx - 101, cy), BLACK);
  EXPECT_EQ(Pixel(cx + 101, cy), BLACK);
  EXPECT_EQ(Pixel(cx, cy + 101), BLACK);
  EXPECT_EQ(Pixel(cx - 70, cy + 40), YELLOW);  // filled, not just a ring
  EXPECT_TRUE(RectIs(0, 0, 639, cy - 101, BLACK));
  EXPECT_TRUE(RectIs(0, cy + 101, 639, 479, BLACK));

  // The eyes: solid black ellipses 5 across and 10 down around (cx +- 25, cy - 25).
  for (const int eye_x : {cx - 25, cx + 25}) {
    const Box eye = BoxOf(BLACK, eye_x - 10, cy - 40, eye_x + 10, cy - 10);
    EXPECT_EQ(eye.left, eye_x - 5);
    EXPECT_EQ(eye.right, eye_x + 5);
    EXPECT_EQ(eye.top, cy - 35);
    EXPECT_EQ(eye.bottom, cy - 15);
    EXPECT_TRUE(RectIs(eye_x - 3, cy - 30, eye_x + 3, cy - 20, BLACK));
  }

  // The smile: four arcs of radius 100 one row apart, from 225 to 315 degrees. Its lowest
  // points lie between cy + 47 and cy + 50, its ends about 70 pixels either side.
  // (The rectangle searched lies wholly inside the face.)
  const Box smile = BoxOf(BLACK, cx - 79, cy + 1, cx + 79, cy + 60);
  EXPECT_EQ(smile.bottom, cy + 50);
  EXPECT_NEAR(smile.left, cx - 71, 1);
  EXPECT_NEAR(smile.right, cx + 71, 1);
  for (const int column : {cx - 40, cx + 40}) {
    // Away from the trickle: four black pixels in a column, and only those.
    const Box band = BoxOf(BLACK, column, cy + 1, column, cy + 60);
    EXPECT_EQ(band.bottom - band.top, 3) << "column " << column;
    EXPECT_TRUE(RectIs(column, band.top, column, band.bottom, BLACK));
  }
  for (int y = cy + 47; y <= cy + 50; ++y) {
    EXPECT_NE(Pixel(cx, y), YELLOW) << "the smile's lowest point, row " << y;
  }
  EXPECT_EQ(Pixel(cx, cy + 51), YELLOW);

  // The mark: a red disc of radius 10 at (cx, cy - 60), just above the trickle.
  const Box mark = BoxOf(RED, 0, 0, 639, kFirstTrickleRow - 1);
  EXPECT_EQ(mark.left, cx - 10);
  EXPECT_EQ(mark.right, cx + 10);
  EXPECT_EQ(mark.top, cy - 70);
  EXPECT_EQ(mark.bottom, cy - 50);
  EXPECT_TRUE(RectIs(cx - 6, cy - 66, cx + 6, cy - 54, RED));

  // The trickle: rows 190 to 288, five red pixels each, drifting at most one pixel every
  // five rows and never beyond cx - 10 .. cx + 9.
  const std::vector<int> path = TricklePath();
  EXPECT_EQ(path.front(), cx);
  for (std::size_t row = 1; row < path.size(); ++row) {
    EXPECT_GE(path[row], cx - 10);
    EXPECT_LE(path[row], cx + 9);
    if (row % 5 == 0) {
      EXPECT_LE(std::abs(path[row] - path[row - 1]), 1) << "row " << kFirstTrickleRow + row;
    } else {
      EXPECT_EQ(path[row], path[row - 1]) << "row " << kFirstTrickleRow + row;
    }
  }
  EXPECT_TRUE(BoxOf(RED, 0, kLastTrickleRow + 1, 639, 479).Empty());
}

TEST_F(FarewellFaceTest, EveryRunDrawsTheSameTrickle) {
  RunFace();
  const std::vector<int> first = TricklePath();
  platform::context().random_seed = platform::kInitialRandomSeed;  // as a new run starts
  RunFace();
  EXPECT_EQ(TricklePath(), first);
}

}  // namespace
