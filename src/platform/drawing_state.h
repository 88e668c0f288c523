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

// Keeps the drawing settings (colour, fill, text style and justification) of its start and
// puts them back at the end of its scope, so a piece of drawing may change them freely.
// The current position is not a setting: it stays where the drawing left it. Line styles
// and view ports are not part of this layer, since nothing in the program changes them.
class ScopedDrawingSettings {
 public:
  ScopedDrawingSettings();
  ~ScopedDrawingSettings();
  ScopedDrawingSettings(const ScopedDrawingSettings&) = delete;
  ScopedDrawingSettings& operator=(const ScopedDrawingSettings&) = delete;

 private:
  DrawingState saved_;
};

}  // namespace platform
