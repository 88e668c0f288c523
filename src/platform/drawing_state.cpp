// The one set of drawing settings and the operations that change the colours.
#include "platform/drawing_state.h"

namespace platform {

DrawingState& drawing_state() {
  static DrawingState state;
  return state;
}

void ResetDrawingState() {
  drawing_state() = DrawingState{};
}

void setcolor(int colour) {
  drawing_state().colour = colour & 15;
}

int getcolor() {
  return drawing_state().colour;
}

void setfillstyle(int pattern, int colour) {
  drawing_state().fill_pattern = pattern;
  drawing_state().fill_colour = colour & 15;
}

}  // namespace platform
