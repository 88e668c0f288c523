// Where the 640x480 picture sits in the window: the starting scale, the letterboxed
// viewport that keeps its aspect, and the way back from window pixels to screen pixels.
#pragma once

namespace backends {

// The largest whole scale (at least 1) at which the picture fits in 90% of the display.
int WindowScale(int display_width, int display_height);

// The rectangle of the output, in output pixels, that shows the picture: scaled by the
// largest whole number that fits, so every screen pixel is a square of output pixels and
// strokes of one width stay one width, centred, with black bars around it. An output
// smaller than the screen shows it shrunk to fit at 4:3.
struct Viewport {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
Viewport Letterbox(int output_width, int output_height);

// An output pixel mapped to the 640x480 screen, clamped to it, and whether it lay on the
// picture rather than on a bar.
struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool on_picture = false;
};
ScreenPoint ToScreen(const Viewport& viewport, int output_x, int output_y);

}  // namespace backends
