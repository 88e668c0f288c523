// The pointer read from the current context's mouse driver.
#include "backends/common/pointer_state.h"

#include "platform/mouse_driver.h"
#include "platform/pointer_image.h"

namespace backends {

// Takes a snapshot of the driver's pointer and turns it into the rows its arrow spans.
PointerState DriverPointer() {
  const platform::MouseDriver& driver = platform::mouse_driver();
  if (!driver.PointerVisible()) {
    return PointerState{};
  }
  return PointerState{true, driver.x(), driver.y()};
}

platform::RowSpan PointerRows(const PointerState& pointer) {
  if (!pointer.visible) {
    return platform::RowSpan{};
  }
  // The bottom is exclusive and not cut at the screen's edge, so callers must allow for that.
  return platform::RowSpan{pointer.y, pointer.y + static_cast<int>(platform::kPointerArrow.size())};
}

}  // namespace backends
