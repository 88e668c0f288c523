// Button: a raised 32-pixel-high panel with a centred black caption, pressed with the mouse
// or with Ctrl and the caption's letter marked by '^' ("^OK"); "OK" also answers Enter and
// "Cancel" Escape. A press plays a short sunken-look animation.
#pragma once

#include <cstdint>
#include <memory>

#include "input/event.h"
#include "toolkit/windw.h"

namespace toolkit {

class Button : public Windw {
 public:
  static constexpr int kHeight = 32;
  static constexpr int kWidth = 64;        // the width of the toolkit's own buttons and the menus'
  static constexpr int kCaptionSize = 20;  // up to 19 characters and the terminator

  // The caption is copied, cut to 19 characters. Nothing is drawn, and the button reacts to
  // no key until it has been drawn.
  Button(int x, int y, const char* caption, int width);
  // Draws the button raised and takes its hotkey and Enter/Escape key from the caption.
  void DrawWindow() override;
  // 1 when the event presses this button (after the animation has run), else 0.
  int Clicked(input::EventMsg e);
  // The pressed look, held until every mouse button is released, then raised again.
  void ClickButton();

 protected:
  char caption[kCaptionSize];
  std::uint16_t hotkey = 0;   // Ctrl plus the marked letter, 0 = none
  std::uint16_t alt_key = 0;  // Enter for "OK", Escape for "Cancel", else 0
};

// Creates a button for a window that owns it; ends the program through WindwError when
// there is no memory for it.
std::unique_ptr<Button> MakeButton(int x, int y, const char* caption, int width);

// The row of Button::kWidth buttons along the bottom of a toolkit window, centred on
// `centre`: three with left edges 73 apart (the middle one centred), or a pair 76 apart.
struct ButtonRow {
  // The row centred on `window` whose buttons' tops stand `rise` pixels above its bottom edge.
  static ButtonRow Above(const Windw& window, int rise) {
    return {window.Left() + window.Width() / 2, window.Top() + window.Height() - rise};
  }

  int centre;
  int top;

  int Left() const { return centre - 105; }
  int Middle() const { return centre - Button::kWidth / 2; }
  int Right() const { return centre + 41; }
  int PairLeft() const { return centre - 70; }
  int PairRight() const { return centre + 6; }

  // Creates the button whose left edge is at `left` in this row and draws it.
  std::unique_ptr<Button> Place(int left, const char* caption) const;
};

}  // namespace toolkit
