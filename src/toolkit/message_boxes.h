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

}  // namespace toolkit
