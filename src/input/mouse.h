// The mouse, over the mouse driver; the program has one, the global `mouse`. Every
// operation but the constructor and GotMouse does nothing when no driver is installed.
#pragma once

#include <cstdint>

namespace input {

class Mouse {
 public:
  Mouse();   // asks the driver whether it is present and resets it
  ~Mouse();  // resets the driver again, which hides the pointer

  int GotMouse() const { return installed; }
  void SetLimits(int xmin, int xmax, int ymin, int ymax);
  void ShowMouse();
  void HideMouse();
  int Event();      // polls: answers 1 while a button is held
  void ButtonUp();  // waits until no button is held
  int GetButton() const { return buttons; }
  void GetXY(int& x_out, int& y_out) const;

  // Asks the driver again (tests that change whether a driver is present).
  void Reinstall();

 private:
  std::int16_t x = 0, y = 0;
  std::int16_t installed = 0;
  std::int16_t button_count = 0;
  std::int16_t buttons = 0;
};

extern Mouse mouse;

}  // namespace input
