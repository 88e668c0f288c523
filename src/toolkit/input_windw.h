// The text-entry windows: InputWindw (OK and Cancel buttons) and ItemWindw (no buttons,
// ends with Enter). Both read one line of up to 80 characters into a black entry field,
// with appending and Backspace as the only editing.
#pragma once

#include <memory>

#include "toolkit/button.h"
#include "toolkit/cap_t_windw.h"

namespace toolkit {

inline constexpr int kInputTextSize = 81;  // up to 80 characters and the terminator

// Answers 1 (OK: Enter, Ctrl+O, click) or 4 (Cancel: Escape, Ctrl+C, click); every other
// key is typed into the entry.
class InputWindw : public CapTWindw {
 public:
  using CapTWindw::CapTWindw;
  ~InputWindw() override;
  void DrawWindow() override;
  void RunWindow() override;
  // Applies one typed character: printable ones of code page 437 are appended, Backspace
  // erases.
  void HandleInput(char ch);
  // Copies the entry with its terminator; `dest` must hold kInputTextSize characters.
  void GetInput(char* dest) const;

 protected:
  char text[kInputTextSize] = {};
  std::unique_ptr<Button> ok_button;
  std::unique_ptr<Button> cancel_button;
};

// Ends only with a key whose character is 13 (Enter); sets no answer code.
class ItemWindw : public CapTWindw {
 public:
  using CapTWindw::CapTWindw;
  ~ItemWindw() override;
  void DrawWindow() override;
  void RunWindow() override;
  void HandleInput(char ch);
  void GetInput(char* dest) const;

 protected:
  char text[kInputTextSize] = {};
};

}  // namespace toolkit
