// One-pixel solid lines on the framebuffer.
#pragma once

#include "platform/framebuffer.h"

namespace platform {

// Bresenham's line from (x1, y1) to (x2, y2), both end points drawn, 8-connected. The same
// pixels are drawn whichever end it starts from; pixels off the screen are left out.
void DrawLine(Framebuffer& framebuffer, int x1, int y1, int x2, int y2, int colour);

}  // namespace platform
