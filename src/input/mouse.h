// The mouse, over the mouse driver; the program has one, the global `mouse`. Every
// operation but the constructor and GotMouse does nothing when no driver is installed.
#pragma once

#include <cstdint>
#include <optional>

namespace input {

struct EventMsg;
void GetEvent(EventMsg& e);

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

 private:
  friend void GetEvent(EventMsg& e);

  std::int16_t x = 0, y = 0;
  std::int16_t installed = 0;
  std::int16_t button_count = 0;
  std::int16_t buttons = 0;
  // Kept by GetEvent: the input serial right after the last mouse event it returned. While
  // the button stays held and nothing new has arrived, another event would repeat that one.
  std::optional<std::uint64_t> serial_of_last_event;
};

extern Mouse mouse;

// Hides the pointer for as long as it lives: HideMouse at its start, ShowMouse at the end
// of its scope. The driver counts hides, so guards nest.
class ScopedHiddenPointer {
 public:
  ScopedHiddenPointer() { mouse.HideMouse(); }
  ~ScopedHiddenPointer() { mouse.ShowMouse(); }
  ScopedHiddenPointer(const ScopedHiddenPointer&) = delete;
  ScopedHiddenPointer& operator=(const ScopedHiddenPointer&) = delete;
};

}  // namespace input
