// The mouse over the mouse driver, and the program's one instance of it.
#include "input/mouse.h"

#include <optional>

#include "platform/backend.h"
#include "platform/mouse_driver.h"

namespace input {

Mouse mouse;

Mouse::Mouse() {
  platform::MouseDriver& driver = platform::mouse_driver();
  if (driver.present()) {
    int count = 0;
    installed = static_cast<std::int16_t>(driver.Reset(count));
    button_count = static_cast<std::int16_t>(count);
  }
}

Mouse::~Mouse() {
  if (installed != 0) {
    int count = 0;
    platform::mouse_driver().Reset(count);
  }
}

void Mouse::SetLimits(int xmin, int xmax, int ymin, int ymax) {
  if (installed == 0) {
    return;
  }
  platform::mouse_driver().SetHorizontalRange(xmin, xmax);
  platform::mouse_driver().SetVerticalRange(ymin, ymax);
}

void Mouse::ShowMouse() {
  if (installed != 0) {
    platform::mouse_driver().Show();
  }
}

void Mouse::HideMouse() {
  if (installed != 0) {
    platform::mouse_driver().Hide();
  }
}

int Mouse::Event() {
  if (installed == 0) {
    return 0;
  }
  const platform::DriverState state = platform::mouse_driver().Poll();
  buttons = static_cast<std::int16_t>(state.buttons);
  x = static_cast<std::int16_t>(state.x);
  y = static_cast<std::int16_t>(state.y);
  return buttons != 0 ? 1 : 0;
}

// Sleeps in the backend between polls while nothing new is queued, so holding a button
// down costs no processor time.
void Mouse::ButtonUp() {
  if (installed == 0) {
    return;
  }
  while (buttons != 0) {
    if (!platform::mouse_driver().HasPendingEvents()) {
      platform::ActiveBackend().Wait(std::nullopt);
    }
    Event();
  }
}

void Mouse::GetXY(int& x_out, int& y_out) const {
  if (installed == 0) {
    return;
  }
  x_out = x;
  y_out = y;
}

}  // namespace input
