// A button menu: a caption window with a column of buttons, each with up to two lines of
// yellow description beside it. The main, E.R.A. and options menus are each a table of rows
// and the dispatch of the row a button answers.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "input/event.h"
#include "toolkit/button.h"
#include "toolkit/cap_windw.h"

namespace toolkit {

struct MenuRow {
  int y;  // the button's top; the description's lines start 2 and 16 rows lower
  const char* caption;
  const char* description[2];  // null where a row has fewer lines
  int x = 0;                   // the button's left edge where it stands outside the column
};

// The buttons of a menu's table whose rows each hold their button as `button`, beside what
// pressing it does: the form ButtonMenu takes, in the table's order.
template <typename Row, std::size_t kRows>
constexpr std::array<MenuRow, kRows> ButtonsOf(const Row (&rows)[kRows]) {
  std::array<MenuRow, kRows> buttons{};
  for (std::size_t i = 0; i < kRows; ++i) {
    buttons[i] = rows[i].button;
  }
  return buttons;
}

// Where a menu's window, buttons and descriptions stand. The window reaches down to
// `margin_below` rows under its lowest button, so its height follows the rows it shows.
struct MenuFrame {
  int x, y, width, margin_below;
  const char* caption;
  int button_x;       // the column of buttons
  int description_x;  // the column of descriptions
};

class ButtonMenu {
 public:
  static constexpr int kNone = -1;

  // Creates the window and the buttons of `rows` (kept by reference: a table of the caller's
  // that outlives the menu); nothing is drawn yet.
  ButtonMenu(const MenuFrame& frame, std::span<const MenuRow> rows);

  // Draws the window, the buttons and the descriptions, leaving the colour yellow; the
  // pointer is the caller's to hide.
  void Draw();

  // Offers `event` to the buttons in row order and answers the index of the row whose button
  // took it, or kNone. The buttons cannot overlap, so at most one takes an event.
  int Clicked(const input::EventMsg& event);

  // Waits, reading each event into `event`, until a button takes one, and answers its row.
  int Await(input::EventMsg& event);

 private:
  std::span<const MenuRow> rows_;
  int description_x_;
  CapWindw window_;
  std::vector<std::unique_ptr<Button>> buttons_;
};

}  // namespace toolkit
