// The record-display windows: caption windows with a row of buttons 50 pixels above their
// bottom edge, whose contents the caller draws between DrawWindow and RunWindow.
// EditDelWindw (Next, Prev, Select) frames the record picker, ShowAllWindw (Next, Prev,
// Cancel) the record browser, DisplayWindw (OK) the information windows.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/button.h"
#include "toolkit/cap_windw.h"

namespace toolkit {

// Answers 5 (Next: Ctrl+N), 6 (Prev: Ctrl+P) or 7 (Select: Ctrl+S); nothing else ends it.
class EditDelWindw : public CapWindw {
 public:
  EditDelWindw(int x, int y, int width, int height, int inner_frame, int save_background,
               const char* caption);
  ~EditDelWindw() override;
  void DrawWindow() override;
  void RunWindow() override;
  int GetButton() const { return button_code; }

 protected:
  std::unique_ptr<Button> next_button;
  std::unique_ptr<Button> prev_button;
  std::unique_ptr<Button> select_button;
  std::int16_t button_code = 0;
};

// Answers 5 (Next: Ctrl+N), 6 (Prev: Ctrl+P) or 4 (Cancel: Ctrl+C, Escape).
class ShowAllWindw : public CapWindw {
 public:
  ShowAllWindw(int x, int y, int width, int height, int inner_frame, int save_background,
               const char* caption);
  ~ShowAllWindw() override;
  void DrawWindow() override;
  void RunWindow() override;
  int GetButton() const { return button_code; }

 protected:
  std::unique_ptr<Button> next_button;
  std::unique_ptr<Button> prev_button;
  std::unique_ptr<Button> cancel_button;
  std::int16_t button_code = 0;
};

// Ends with its OK button (Ctrl+O, Enter, click) or any key whose character is Escape.
class DisplayWindw : public CapWindw {
 public:
  DisplayWindw(int x, int y, int width, int height, int inner_frame, int save_background,
               const char* caption);
  ~DisplayWindw() override;
  void DrawWindow() override;
  void RunWindow() override;

 protected:
  std::unique_ptr<Button> ok_button;
};

}  // namespace toolkit
