// What the suite asks the X server directly, because none of its command-line tools does:
// the close request a window manager sends, the window's state list that a window manager
// keeps, and whether a window manager is running at all.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// Sends the window a WM_DELETE_WINDOW message, as a window manager's close box does.
bool SendDeleteWindow(const std::string& display, unsigned long window);

// The names of the atoms in the window's _NET_WM_STATE property (empty when it has none).
std::vector<std::string> NetWmState(const std::string& display, unsigned long window);

// Whether a window manager has announced itself on the root window (an EWMH one sets
// _NET_SUPPORTING_WM_CHECK once it manages the screen).
bool WindowManagerRunning(const std::string& display);

}  // namespace e2e
