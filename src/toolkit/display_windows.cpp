// The record-display windows: their bottom button rows and the loops that wait for them.
#include "toolkit/display_windows.h"

#include "input/mouse.h"
#include "toolkit/button_codes.h"

namespace toolkit {

namespace {

constexpr int kButtonWidth = 64;

// The three-button row: left edges 73 apart, the middle one centred, its top 50 pixels
// above the window's bottom edge.
struct ButtonRow {
  int centre;
  int top;

  int Left() const { return centre - 105; }
  int Middle() const { return centre - 32; }
  int Right() const { return centre + 41; }
};

ButtonRow RowOf(int x, int y, int width, int height) {
  return {x + width / 2, y + height - 50};
}

// Asks the button for the event and, when it takes it, stores its code; so of several
// buttons asked in turn the last that takes the event decides.
void Offer(Button& button, const input::EventMsg& event, int code, std::int16_t& button_code) {
  if (button.Clicked(event) != 0) {
    button_code = static_cast<std::int16_t>(code);
  }
}

}  // namespace

EditDelWindw::EditDelWindw(int x, int y, int width, int height, int inner_frame,
                           int save_background, const char* caption)
    : CapWindw(x, y, width, height, inner_frame, save_background, caption) {}

EditDelWindw::~EditDelWindw() = default;

void EditDelWindw::DrawWindow() {
  input::mouse.HideMouse();
  CapWindw::DrawWindow();
  const ButtonRow row = RowOf(x, y, width, height);
  next_button = MakeButton(row.Left(), row.top, "^Next", kButtonWidth);
  next_button->DrawWindow();
  prev_button = MakeButton(row.Middle(), row.top, "^Prev", kButtonWidth);
  prev_button->DrawWindow();
  select_button = MakeButton(row.Right(), row.top, "^Select", kButtonWidth);
  select_button->DrawWindow();
  input::mouse.ShowMouse();
}

void EditDelWindw::RunWindow() {
  button_code = 0;
  while (button_code == 0) {
    input::GetEvent(event);
    Offer(*next_button, event, kButtonNext, button_code);
    Offer(*prev_button, event, kButtonPrev, button_code);
    Offer(*select_button, event, kButtonSelect, button_code);
  }
}

ShowAllWindw::ShowAllWindw(int x, int y, int width, int height, int inner_frame,
                           int save_background, const char* caption)
    : CapWindw(x, y, width, height, inner_frame, save_background, caption) {}

ShowAllWindw::~ShowAllWindw() = default;

void ShowAllWindw::DrawWindow() {
  input::mouse.HideMouse();
  CapWindw::DrawWindow();
  const ButtonRow row = RowOf(x, y, width, height);
  next_button = MakeButton(row.Left(), row.top, "^Next", kButtonWidth);
  next_button->DrawWindow();
  prev_button = MakeButton(row.Middle(), row.top, "^Prev", kButtonWidth);
  prev_button->DrawWindow();
  cancel_button = MakeButton(row.Right(), row.top, "^Cancel", kButtonWidth);
  cancel_button->DrawWindow();
  input::mouse.ShowMouse();
}

void ShowAllWindw::RunWindow() {
  button_code = 0;
  while (button_code == 0) {
    input::GetEvent(event);
    Offer(*next_button, event, kButtonNext, button_code);
    Offer(*prev_button, event, kButtonPrev, button_code);
    Offer(*cancel_button, event, kButtonCancel, button_code);
  }
}

DisplayWindw::DisplayWindw(int x, int y, int width, int height, int inner_frame,
                           int save_background, const char* caption)
    : CapWindw(x, y, width, height, inner_frame, save_background, caption) {}

DisplayWindw::~DisplayWindw() = default;

void DisplayWindw::DrawWindow() {
  input::mouse.HideMouse();
  CapWindw::DrawWindow();
  const ButtonRow row = RowOf(x, y, width, height);
  ok_button = MakeButton(row.Middle(), row.top, "^OK", kButtonWidth);
  ok_button->DrawWindow();
  input::mouse.ShowMouse();
}

void DisplayWindw::RunWindow() {
  for (;;) {
    input::GetEvent(event);
    if (ok_button->Clicked(event) != 0) {
      return;
    }
    if (event.kind == 2 && (event.key & 0xFF) == 27) {
      return;
    }
  }
}

}  // namespace toolkit
