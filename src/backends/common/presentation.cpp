// The changed rows of the framebuffer joined with the pointer's.
#include "backends/common/presentation.h"

namespace backends {

// Gathers what a present must redraw and remembers the pointer it hands out, against which the
// next call compares.
std::optional<Frame> Presentation::TakeChanges() {
  platform::RowSpan rows = platform::screen().TakeChangedRows();
  const PointerState pointer = DriverPointer();
  if (pointer != presented_pointer_) {
    // The old rows are needed to wipe the arrow where it was, the new ones to draw it.
    rows = rows.JoinedWith(PointerRows(presented_pointer_)).JoinedWith(PointerRows(pointer));
  }
  if (whole_requested_) {
    rows = platform::RowSpan::Whole();
  }
  if (rows.empty()) {
    return std::nullopt;
  }
  presented_pointer_ = pointer;
  whole_requested_ = false;
  return Frame{rows, pointer};
}

Frame Presentation::TakeWhole() {
  presented_pointer_ = DriverPointer();
  whole_requested_ = false;
  return Frame{platform::RowSpan::Whole(), presented_pointer_};
}

}  // namespace backends
