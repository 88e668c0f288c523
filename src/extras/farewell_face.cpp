// The farewell face, drawn with the graphics primitives only and paced by fixed waits.
#include "extras/farewell_face.h"

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/runtime.h"

namespace extras {

namespace {

constexpr int kFaceRadius = 100;
constexpr int kMarkRadius = 10;
constexpr int kTrickleHalfLength = 49;  // rows cy-49 .. cy+49
constexpr unsigned kTrickleStepMs = 40;

void DrawFilledCircle(int x, int y, int radius, int colour) {
  platform::setcolor(colour);
  platform::circle(x, y, radius);
  platform::setfillstyle(platform::SOLID_FILL, colour);
  platform::floodfill(x, y, colour);
}

// An eye: fillellipse fills with the fill style in force (yellow for the first eye), so the
// flood fill up to the black outline is what makes it black.
void DrawEye(int x, int y) {
  platform::fillellipse(x, y, 5, 10);
  platform::setfillstyle(platform::SOLID_FILL, platform::BLACK);
  platform::floodfill(x, y, platform::BLACK);
}

void DrawFace(int cx, int cy) {
  platform::cleardevice();
  DrawFilledCircle(cx, cy, kFaceRadius, platform::YELLOW);

  platform::setcolor(platform::BLACK);
  DrawEye(cx + 25, cy - 25);
  DrawEye(cx - 25, cy - 25);

  // Four arcs one row apart make a smile four pixels thick.
  for (int lift = 50; lift <= 53; ++lift) {
    platform::arc(cx, cy - lift, 225, 315, kFaceRadius);
  }
}

// The trickle runs down from just below the mark; its column drifts by at most one pixel
// every five rows, right on multiples of ten and left on the other multiples of five.
void RunTrickle(int cx, int cy) {
  int x = cx;
  int counter = 0;
  for (int y = cy - kTrickleHalfLength; y <= cy + kTrickleHalfLength; ++y) {
    platform::delay(kTrickleStepMs);
    for (int dx = -2; dx <= 2; ++dx) {
      platform::putpixel(x + dx, y, platform::RED);
    }
    ++counter;
    if (counter % 10 == 0) {
      x += platform::random(2);
    } else if (counter % 5 == 0) {
      x -= platform::random(2);
    }
  }
}

}  // namespace

void HaveNiceDay() {
  const int cx = platform::getmaxx() / 2;
  const int cy = platform::getmaxy() / 2;

  DrawFace(cx, cy);
  platform::sleep(2);

  DrawFilledCircle(cx, cy - 60, kMarkRadius, platform::RED);
  RunTrickle(cx, cy);
}

}  // namespace extras
