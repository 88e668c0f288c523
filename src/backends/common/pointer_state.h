// The mouse pointer as a backend shows it: drawn on top of the picture where the driver has
// it, and only while the driver's hide counter lets it show.
#pragma once

#include "platform/framebuffer.h"

namespace backends {

struct PointerState {
  bool visible = false;
  int x = 0;
  int y = 0;
  bool operator==(const PointerState&) const = default;
};

// Where the mouse driver shows the pointer now. A hidden pointer shows nowhere, so where it
// is makes no difference to the picture and all hidden pointers compare equal.
PointerState DriverPointer();

// The screen rows the pointer's arrow covers; none when it is hidden.
platform::RowSpan PointerRows(const PointerState& pointer);

}  // namespace backends
