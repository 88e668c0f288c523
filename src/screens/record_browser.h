// The record browser and the record picker: one record of a list at a time in a window
// with Next and Prev, ended by Cancel (browser) or Select (picker), and the record page
// both of them draw.
#pragma once

namespace store {
struct program_info;
}

namespace toolkit {
class CapWindw;
}

namespace screens {

// Shows the records of the list starting at `first` until the user cancels; an empty list
// shows nothing.
void ViewAll(store::program_info* first);

// Shows the list starting at `first` under `caption` until the user presses
// Select; `chosen` is then the node on the screen (the caller's own node, not a copy). An
// empty list shows nothing and leaves `chosen` as it was.
void View2Pick(const char* caption, store::program_info* first, store::program_info*& chosen);

// Draws a labelled line for each field of `record` from the content origin of `window`: labels in
// black, values in red. A value is drawn only as far as whole characters end on the window's
// face, so it never runs past the window that holds it.
void DrawRecordPage(const store::program_info& record, const toolkit::CapWindw& window);

}  // namespace screens
