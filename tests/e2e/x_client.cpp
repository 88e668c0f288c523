// Short Xlib connections, one a call, kept in this file so Xlib's macros stay out of the
// rest of the suite.
#include "e2e/x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

namespace e2e {

namespace {

// Each call opens its own connection through Connect, held in a DisplayConnection so that
// whichever way the function returns, it is closed. A display that cannot be opened gives false or
// an empty list. No state is kept between calls, and the buffers Xlib hands back are released with
// XFree before the connection closes.
struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

DisplayConnection Connect(const std::string& display) {
  return DisplayConnection(XOpenDisplay(display.c_str()));
}

}  // namespace

bool SendDeleteWindow(const std::string& display, unsigned long window) {
  DisplayConnection connection = Connect(display);
  if (!connection) {
    return false;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(connection.get(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      static_cast<long>(XInternAtom(connection.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events it has selected.
  const Status sent = XSendEvent(connection.get(), window, False, NoEventMask, &event);
  // XSendEvent only queues the request, so this round trip makes the server process it before the
  // function returns. A nonzero status does not mean that the program has acted on the message.
  XSync(connection.get(), False);
  return sent != 0;
}

std::vector<std::string> NetWmState(const std::string& display, unsigned long window) {
  std::vector<std::string> names;
  DisplayConnection connection = Connect(display);
  if (!connection) {
    return names;
  }
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  const Atom state = XInternAtom(connection.get(), "_NET_WM_STATE", False);
  // Reads up to 64 atoms and leaves the property in place. A window without the property still
  // gives Success, but with a count of 0, so the list stays empty.
  if (XGetWindowProperty(connection.get(), window, state, 0, 64, False, XA_ATOM, &type, &format,
                         &count, &remaining, &data) == Success &&
      data != nullptr) {
    // Xlib returns format 32 items as an array of longs, even where a long has 64 bits, which
    // matches the size of Atom.
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      if (char* name = XGetAtomName(connection.get(), atoms[i]); name != nullptr) {
        names.emplace_back(name);
        XFree(name);
      }
    }
  }
  if (data != nullptr) {
    XFree(data);
  }
  return names;
}

bool WindowManagerRunning(const std::string& display) {
  DisplayConnection connection = Connect(display);
  if (!connection) {
    return false;
  }
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  const Atom check = XInternAtom(connection.get(), "_NET_SUPPORTING_WM_CHECK", False);
  // A missing property also returns Success, so it is the count of 1 that tells.
  const bool announced =
      XGetWindowProperty(connection.get(), DefaultRootWindow(connection.get()), check, 0, 1, False,
                         XA_WINDOW, &type, &format, &count, &remaining, &data) == Success &&
      count == 1;
  if (data != nullptr) {
    XFree(data);
  }
  return announced;
}

}  // namespace e2e
