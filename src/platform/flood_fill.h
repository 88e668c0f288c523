// Filling a region of the framebuffer up to a border colour.
#pragma once

#include "platform/framebuffer.h"

namespace platform {

// Paints `fill` over the 4-connected region around (x, y) of pixels that are not `border`:
// pixels touching only at a corner belong to different regions, so a diagonal gap in a
// border holds. Nothing happens when (x, y) is off the screen or already the border colour.
// Works span by span with its own stack on the heap, so any region of the screen fits.
void FloodFill(Framebuffer& framebuffer, int x, int y, int border, int fill);

}  // namespace platform
