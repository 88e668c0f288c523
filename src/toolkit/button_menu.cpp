// The button menus: one window, one button a row, the descriptions beside them.
#include "toolkit/button_menu.h"

#include <algorithm>

#include "platform/graphics.h"

namespace toolkit {

namespace {

// The rows below a button's top at which its description's lines stand.
constexpr int kDescriptionLines[] = {2, 16};

// Rows may come in any order, since the largest y decides. With frame.y 100, rows at 140 and 180
// and margin_below 20, the height is 180 + 32 + 20 - 100 = 132.
int WindowHeight(const MenuFrame& frame, std::span<const MenuRow> rows) {
  int lowest_top = frame.y;
  for (const MenuRow& row : rows) {
    lowest_top = std::max(lowest_top, row.y);
  }
  return lowest_top + Button::kHeight + frame.margin_below - frame.y;
}

}  // namespace

ButtonMenu::ButtonMenu(const MenuFrame& frame, std::span<const MenuRow> rows)
    : rows_(rows),
      description_x_(frame.description_x),
      window_(frame.x, frame.y, frame.width, WindowHeight(frame, rows), kInnerFrame,
              kNoSaveBackground, frame.caption) {
  // One button per row in table order, so an index into buttons_ is also the row's index, which
  // Clicked answers.
  for (const MenuRow& row : rows_) {
    buttons_.push_back(
        MakeButton(row.x != 0 ? row.x : frame.button_x, row.y, row.caption, Button::kWidth));
  }
}

void ButtonMenu::Draw() {
  window_.DrawWindow();
  // Drawing also sets each button's keys from its caption; before the first Draw only the mouse
  // can press one.
  for (const std::unique_ptr<Button>& button : buttons_) {
    button->DrawWindow();
  }
  // Set after the buttons, whose captions leave the colour black.
  platform::setcolor(platform::YELLOW);
  for (const MenuRow& row : rows_) {
    for (std::size_t line = 0; line < std::size(row.description); ++line) {
      if (row.description[line] != nullptr) {
        platform::outtextxy(description_x_, row.y + kDescriptionLines[line], row.description[line]);
      }
    }
  }
}

int ButtonMenu::Clicked(const input::EventMsg& event) {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    // A press returns only after its animation has run and the button is redrawn raised.
    if (buttons_[i]->Clicked(event) != 0) {
      return static_cast<int>(i);
    }
  }
  return kNone;
}

int ButtonMenu::Await(input::EventMsg& event) {
  // Events no button takes are dropped; Escape ends the wait only if a row is captioned "Cancel".
  for (;;) {
    input::GetEvent(event);
    if (const int row = Clicked(event); row != kNone) {
      return row;
    }
  }
}

}  // namespace toolkit
