// CapTWindw: a caption window that sizes and centres itself on the screen from a caption
// and one or two text lines, and keeps the code of the button that ended it.
#pragma once

#include <cstdint>

#include "toolkit/cap_windw.h"

namespace toolkit {

class CapTWindw : public CapWindw {
 public:
  // Keeps pointers to line1 and line2, which must outlive the window; an empty (or null)
  // line2 means one line. The window is at least 230 wide, 150 high, centred, at y 164.
  CapTWindw(const char* caption, const char* line1, const char* line2);
  // The same, at least `least_width` wide (for a row of more buttons than the lines need).
  CapTWindw(const char* caption, const char* line1, const char* line2, int least_width);
  // Frame, caption bar, then the text lines in black.
  void DrawWindow() override;
  int GetButton() const { return button_code; }

  // The boxes built on this window place their buttons in one row whose tops stand this far
  // above the bottom edge.
  static constexpr int kButtonRowRise = 42;

 protected:
  const char* line1;
  const char* line2;
  std::int16_t button_code = 0;  // see button_codes.h
};

}  // namespace toolkit
