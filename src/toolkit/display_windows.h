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

// A window with Next, Prev and a third button along its bottom, the record picker's and the
// record browser's. Answers 5 (Next: Ctrl+N), 6 (Prev: Ctrl+P) or the third button's code;
// every button is offered each event, so of several that take it the last decides.
class NextPrevWindw : public CapWindw {
 public:
  NextPrevWindw(int x, int y, int width, int height, int inner_frame, int save_background,
                const char* caption, const char* third_caption, int third_code);
  ~NextPrevWindw() override;

  void DrawWindow() override;
  void RunWindow() override;
  int GetButton() const { return button_code; }

 protected:
  std::unique_ptr<Button> next_button;
  std::unique_ptr<Button> prev_button;
  std::unique_ptr<Button> third_button;
  std::int16_t button_code = 0;

 private:
  const char* third_caption_;
  int third_code_;
};

// Answers 5 (Next), 6 (Prev) or 7 (Select: Ctrl+S); nothing else ends it.
class EditDelWindw : public NextPrevWindw {
 public:
  EditDelWindw(int x, int y, int width, int height, int inner_frame, int save_background,
               const char* caption);
};

// Answers 5 (Next), 6 (Prev) or 4 (Cancel: Ctrl+C, Escape).
class ShowAllWindw : public NextPrevWindw {
 public:
  ShowAllWindw(int x, int y, int width, int height, int inner_frame, int save_background,
               const char* caption);
};

// Ends with its OK button (Ctrl+O, Enter, click) or any key whose character is Escape.
class DisplayWindw : public CapWindw {
 public:
  using CapWindw::CapWindw;
  ~DisplayWindw() override;
  void DrawWindow() override;
  void RunWindow() override;

 protected:
  std::unique_ptr<Button> ok_button;
};

}  // namespace toolkit
