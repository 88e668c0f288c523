// GetEvent, the loop every screen waits in: it asks the mouse first and the keyboard second
// until a button is held or a key waits, so keys typed while a button is held stay in the
// key buffer until the release. A held button is a state, not a press, and is reported on
// every call while it lasts. Input that queued up while the program was busy is answered in
// the order it was given: the driver holds back pointer events that came after a waiting
// key, and the keyboard is asked only once no pointer event that came before the key is
// left. Whenever asking again could only give the same answer (no input has arrived or
// been applied since), the loop sleeps in the backend until something new comes, so a
// program waiting for its user uses no processor time.
#include "input/event.h"

#include <optional>

#include "input/mouse.h"
#include "platform/backend.h"
#include "platform/input_queue.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"

namespace input {

namespace {

// Whether the mouse has pointer events to apply before the keyboard's turn comes: those a
// poll left queued after a release, up to the next waiting key.
bool PointerGoesFirst() {
  return mouse.GotMouse() != 0 && platform::mouse_driver().HasPendingEvents();
}

}  // namespace

int KeyEvent() {
  if (platform::bioskey(1) != 0) {
    return platform::bioskey(0);
  }
  return 0;
}

void GetEvent(EventMsg& e) {
  for (;;) {
    if (mouse.Event() != 0) {
      // With nothing new since the last mouse event, another would repeat it exactly.
      if (mouse.serial_of_last_event != platform::InputSerial()) {
        break;
      }
    } else if (PointerGoesFirst()) {
      continue;  // each pass applies at least one of them
    } else {
      e.key = static_cast<std::uint16_t>(KeyEvent());
      if (e.key != 0) {
        break;
      }
    }
    platform::ActiveBackend().Wait(std::nullopt);
  }

  e.buttons = static_cast<std::int16_t>(mouse.GetButton());
  if (e.buttons != 0) {
    e.kind = kMouseEventKind;
    int x = 0, y = 0;
    mouse.GetXY(x, y);
    e.x = static_cast<std::int16_t>(x);
    e.y = static_cast<std::int16_t>(y);
    mouse.serial_of_last_event = platform::InputSerial();
  } else {
    e.kind = kKeyEventKind;
    e.x = -1;
    e.y = -1;
    mouse.serial_of_last_event.reset();
  }
}

}  // namespace input
