// Filled rectangles, circles, arcs and ellipses on the framebuffer (square pixels, so a
// circle is round on the 640x480 screen). Pixels off the screen are left out.
#pragma once

#include "platform/framebuffer.h"

namespace platform {

// Fills the rectangle with both corners included, whichever way round they are given.
void FillRect(Framebuffer& framebuffer, int left, int top, int right, int bottom, int colour);

// The midpoint circle: its topmost pixel is (x, y - radius), its rightmost (x + radius, y).
void DrawCircle(Framebuffer& framebuffer, int x, int y, int radius, int colour);

// The part of that circle from start_angle to end_angle, in degrees counter-clockwise from
// the positive x axis as seen on the screen (so 90 points up and 270 straight down).
void DrawArc(Framebuffer& framebuffer, int x, int y, int start_angle, int end_angle, int radius,
             int colour);

// A midpoint ellipse outlined in `border` and filled inside in `fill`.
void FillEllipse(Framebuffer& framebuffer, int x, int y, int x_radius, int y_radius, int border,
                 int fill);

}  // namespace platform
