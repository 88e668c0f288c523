// The mouse driver: pointer position in 640x480 coordinates clamped to the set range, the
// button mask, and the hide counter (the pointer is visible at 0, hidden below it). The
// backend draws the pointer on top of the framebuffer while it is visible.
#pragma once

namespace platform {

struct DriverState {
  int buttons = 0;
  int x = 0;
  int y = 0;
};

class MouseDriver {
 public:
  // Whether anything serves the mouse (tests may take it away). Default: present.
  bool present() const { return present_; }
  void set_present(bool present) { present_ = present; }

  // Function 0: resets the range, centres and hides the pointer; answers nonzero (installed)
  // and the number of buttons.
  int Reset(int& button_count);
  void Show();  // function 1: never raises the counter above 0
  void Hide();  // function 2
  // Function 3: applies the queued pointer events in order, stopping after the first one
  // that changes the button mask or, while a button is held, after the first one at all,
  // and, with no button held, before one that came after a waiting key; answers the state.
  DriverState Poll();
  void SetHorizontalRange(int min, int max);  // function 7
  void SetVerticalRange(int min, int max);    // function 8

  bool PointerVisible() const { return hide_counter_ >= 0; }
  int x() const { return state_.x; }
  int y() const { return state_.y; }
  // True when pointer events wait that the next Poll applies (none behind a waiting key).
  bool HasPendingEvents() const;

 private:
  bool NextEventApplies() const;

  bool present_ = true;
  int hide_counter_ = -1;
  DriverState state_;
  int x_min_ = 0, x_max_ = 639, y_min_ = 0, y_max_ = 479;
};

// The current context's driver.
MouseDriver& mouse_driver();

}  // namespace platform
