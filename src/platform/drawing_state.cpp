// The operations that change the colours, and the guard that puts the settings back.
#include "platform/drawing_state.h"

#include "platform/context.h"

namespace platform {

void setcolor(int colour) {
  context().drawing.colour = colour & 15;
}

int getcolor() {
  return context().drawing.colour;
}

void setfillstyle(int pattern, int colour) {
  DrawingState& state = context().drawing;
  state.fill_pattern = pattern;
  state.fill_colour = colour & 15;
}

ScopedDrawingSettings::ScopedDrawingSettings() : saved_(context().drawing) {}

ScopedDrawingSettings::~ScopedDrawingSettings() {
  DrawingState& state = context().drawing;
  state.colour = saved_.colour;
  state.fill_pattern = saved_.fill_pattern;
  state.fill_colour = saved_.fill_colour;
  state.text = saved_.text;
}

}  // namespace platform
