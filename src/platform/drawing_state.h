// The drawing settings the graphics operations share: the current colour, the fill, the
// current position and the text style, with the values graphics mode starts with.
#pragma once

#include "platform/graphics.h"

namespace platform {

struct TextStyle {
  int font = DEFAULT_FONT;
  int direction = HORIZ_DIR;
  int char_size = 1;
  int horizontal = LEFT_TEXT;
  int vertical = TOP_TEXT;
};

struct DrawingState {
  int colour = WHITE;
  int fill_pattern = SOLID_FILL;
  int fill_colour = WHITE;
  int x = 0;  // the current position, where lineto starts
  int y = 0;
  TextStyle text;

  // The colour a fill paints: the empty pattern paints the background.
  int FillColour() const { return fill_pattern == EMPTY_FILL ? BLACK : fill_colour; }
};

DrawingState& drawing_state();

// Back to the settings graphics mode starts with.
void ResetDrawingState();

}  // namespace platform
