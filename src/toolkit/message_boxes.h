// The message boxes: OKWindw (a notice), YesNoWindw (a question) and YesNoCanWindw (a
// question that can be called off). The answer is read with GetButton() after RunWindow().
#pragma once

#include <memory>

#include "toolkit/button.h"
#include "toolkit/cap_t_windw.h"

namespace toolkit {

// Each box creates its buttons in DrawWindow (call RunWindow only after it); destroying
// the box deletes the buttons, then puts the saved screen back.

// Answers 1 (OK: Enter, Ctrl+O, click) or 4 (any key whose character is Escape).
class OKWindw : public CapTWindw {
 public:
  using CapTWindw::CapTWindw;
  ~OKWindw() override;
  void DrawWindow() override;
  void RunWindow() override;

 protected:
  std::unique_ptr<Button> ok_button;
};

// Answers 2 (Yes: Ctrl+Y, click), 3 (No: Ctrl+N, click) or 4 (any key whose character is
// Escape).
class YesNoWindw : public CapTWindw {
 public:
  using CapTWindw::CapTWindw;
  ~YesNoWindw() override;
  void DrawWindow() override;
  void RunWindow() override;

 protected:
  std::unique_ptr<Button> yes_button;
  std::unique_ptr<Button> no_button;
};

// Answers 2 (Yes), 3 (No) or 4 (Cancel: Escape, Ctrl+C, click).
class YesNoCanWindw : public CapTWindw {
 public:
  using CapTWindw::CapTWindw;
  ~YesNoCanWindw() override;
  void DrawWindow() override;
  void RunWindow() override;

 protected:
  std::unique_ptr<Button> yes_button;
  std::unique_ptr<Button> no_button;
  std::unique_ptr<Button> cancel_button;
};

// A question asked of each of several like things in a row (YesNoWindw's), with two answers
// more for every one still to come: `yes_to_all` and `no_to_all` are their captions ("^"
// before the letter of the Ctrl key that presses them). Answers 2 (Yes), 3 (No), 8 (yes to
// all), 9 (no to all) or 4 (Escape). The box widens to hold the four buttons.
class YesNoForAllWindw : public CapTWindw {
 public:
  YesNoForAllWindw(const char* caption, const char* line1, const char* line2,
                   const char* yes_to_all, const char* no_to_all);
  ~YesNoForAllWindw() override;
  void DrawWindow() override;
  void RunWindow() override;

 private:
  const char* yes_to_all_caption;
  const char* no_to_all_caption;
  std::unique_ptr<Button> yes_button;
  std::unique_ptr<Button> no_button;
  std::unique_ptr<Button> yes_to_all_button;
  std::unique_ptr<Button> no_to_all_button;
};

}  // namespace toolkit
