// Rectangles, circles, arcs and ellipses, and the operations that draw them with the current
// colour and fill.
#include "platform/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/context.h"
#include "platform/drawn_text.h"

namespace platform {

namespace {

// Calls `plot` with every offset (dx, dy) of the midpoint circle of `radius` around its
// centre, walking the first octant and mirroring it into the other seven.
void ForEachCircleOffset(int radius, const std::function<void(int, int)>& plot) {
  int dx = 0;
  int dy = radius;
  int decision = 1 - radius;
  while (dx <= dy) {
    for (const auto& [a, b] : {std::pair{dx, dy}, std::pair{dy, dx}}) {
      plot(a, b);
      plot(-a, b);
      plot(a, -b);
      plot(-a, -b);
    }
    ++dx;
    if (decision < 0) {
      decision += 2 * dx + 1;
    } else {
      --dy;
      decision += 2 * (dx - dy) + 1;
    }
  }
}

// Calls `plot` with the offsets (dx, dy), both zero or more, of one quarter of the midpoint
// ellipse; the caller mirrors them. Decision values are kept four times too large so that
// the half-pixel midpoints stay whole numbers.
void ForEachEllipseQuarterOffset(int x_radius, int y_radius,
                                 const std::function<void(int, int)>& plot) {
  if (y_radius == 0) {  // flat: the midpoint regions below would stop after one pixel
    for (int dx = 0; dx <= x_radius; ++dx) {
      plot(dx, 0);
    }
    return;
  }
  const std::int64_t rx2 = std::int64_t{x_radius} * x_radius;
  const std::int64_t ry2 = std::int64_t{y_radius} * y_radius;
  std::int64_t x = 0;
  std::int64_t y = y_radius;
  // Upper region: the slope is shallower than -1, so x steps every pixel.
  std::int64_t decision = 4 * ry2 - 4 * rx2 * y_radius + rx2;
  while (ry2 * x < rx2 * y) {
    plot(static_cast<int>(x), static_cast<int>(y));
    if (decision < 0) {
      decision += 4 * ry2 * (2 * x + 3);
    } else {
      decision += 4 * ry2 * (2 * x + 3) - 8 * rx2 * (y - 1);
      --y;
    }
    ++x;
  }
  // Lower region: y steps every pixel down to the horizontal axis.
  decision = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
  while (y >= 0) {
    plot(static_cast<int>(x), static_cast<int>(y));
    if (decision > 0) {
      decision += 4 * rx2 * (3 - 2 * y);
    } else {
      decision += 8 * ry2 * (x + 1) + 4 * rx2 * (3 - 2 * y);
      ++x;
    }
    --y;
  }
}

// The angle of a screen offset in degrees, 0 <= angle < 360, counter-clockwise from +x with
// the screen's y axis pointing down.
double ScreenAngle(int dx, int dy) {
  const double degrees = std::atan2(-dy, dx) * 180.0 / std::numbers::pi;
  return degrees < 0 ? degrees + 360.0 : degrees;
}

}  // namespace

void FillRect(Framebuffer& framebuffer, int left, int top, int right, int bottom, int colour) {
  const int x_from = std::max(std::min(left, right), 0);
  const int x_to = std::min(std::max(left, right), kScreenWidth - 1);
  const int y_from = std::max(std::min(top, bottom), 0);
  const int y_to = std::min(std::max(top, bottom), kScreenHeight - 1);
  for (int y = y_from; y <= y_to; ++y) {
    for (int x = x_from; x <= x_to; ++x) {
      framebuffer.Set(x, y, colour);
    }
  }
}

void DrawCircle(Framebuffer& framebuffer, int x, int y, int radius, int colour) {
  if (radius < 0) {
    return;
  }
  ForEachCircleOffset(radius, [&](int dx, int dy) { framebuffer.Set(x + dx, y + dy, colour); });
}

void DrawArc(Framebuffer& framebuffer, int x, int y, int start_angle, int end_angle, int radius,
             int colour) {
  if (radius < 0) {
    return;
  }
  const bool full_circle = end_angle - start_angle >= 360;
  // The arc runs from `start` for `extent` degrees; an end before the start wraps past 360.
  const int start = ((start_angle % 360) + 360) % 360;
  const int extent = (((end_angle - start_angle) % 360) + 360) % 360;
  constexpr double kTolerance = 1e-9;  // angles of exact points such as 225 must count
  ForEachCircleOffset(radius, [&](int dx, int dy) {
    double from_start = ScreenAngle(dx, dy) - start;
    if (from_start < -kTolerance) {
      from_start += 360.0;
    }
    if (full_circle || from_start <= extent + kTolerance) {
      framebuffer.Set(x + dx, y + dy, colour);
    }
  });
}

void FillEllipse(Framebuffer& framebuffer, int x, int y, int x_radius, int y_radius, int border,
                 int fill) {
  x_radius = std::abs(x_radius);
  y_radius = std::abs(y_radius);
  // The widest outline offset of each row: the fill spans it, then the outline goes on top,
  // so everything between the left and right outline pixels is inside.
  std::vector<int> half_width(static_cast<std::size_t>(y_radius) + 1, 0);
  std::vector<std::pair<int, int>> outline;
  ForEachEllipseQuarterOffset(x_radius, y_radius, [&](int dx, int dy) {
    half_width[static_cast<std::size_t>(dy)] =
        std::max(half_width[static_cast<std::size_t>(dy)], dx);
    outline.emplace_back(dx, dy);
  });
  for (int dy = 0; dy <= y_radius; ++dy) {
    const int half = half_width[static_cast<std::size_t>(dy)];
    FillRect(framebuffer, x - half, y + dy, x + half, y + dy, fill);
    FillRect(framebuffer, x - half, y - dy, x + half, y - dy, fill);
  }
  for (const auto& [dx, dy] : outline) {
    framebuffer.Set(x + dx, y + dy, border);
    framebuffer.Set(x - dx, y + dy, border);
    framebuffer.Set(x + dx, y - dy, border);
    framebuffer.Set(x - dx, y - dy, border);
  }
}

void bar(int left, int top, int right, int bottom) {
  ForgetTextsUnder(std::min(left, right), std::min(top, bottom), std::max(left, right),
                   std::max(top, bottom));
  FillRect(screen(), left, top, right, bottom, context().drawing.FillColour());
}

void circle(int x, int y, int radius) {
  DrawCircle(screen(), x, y, radius, context().drawing.colour);
}

void arc(int x, int y, int start_angle, int end_angle, int radius) {
  DrawArc(screen(), x, y, start_angle, end_angle, radius, context().drawing.colour);
}

void fillellipse(int x, int y, int x_radius, int y_radius) {
  FillEllipse(screen(), x, y, x_radius, y_radius, context().drawing.colour,
              context().drawing.FillColour());
}

}  // namespace platform
