// The record-display windows: their bottom button rows and the loops that wait for them.
#include "toolkit/display_windows.h"

#include "input/mouse.h"
#include "toolkit/button_codes.h"

namespace toolkit {

namespace {

// The button row stands 50 pixels above the window's bottom edge.
ButtonRow RowOf(int x, int y, int width, int height) {
  return {x + width / 2, y + height - 50};
}

// Creates and draws the Next, Prev and third buttons of a three-button row.
void PlaceNextPrevRow(const ButtonRow& row, std::unique_ptr<Button>& next,
                      std::unique_ptr<Button>& prev, std::unique_ptr<Button>& third,
                      const char* third_caption) {
  next = row.Place(row.Left(), "^Next");
  prev = row.Place(row.Middle(), "^Prev");
  third = row.Place(row.Right(), third_caption);
}

// Waits until Next, Prev or the third button takes an event and answers its code. Every
// button is offered each event, so of several that take it the last decides.
std::int16_t AwaitNextPrevRow(input::EventMsg& event, Button& next, Button& prev, Button& third,
                              int third_code) {
  std::int16_t button_code = 0;
  while (button_code == 0) {
    input::GetEvent(event);
    if (next.Clicked(event) != 0) {
      button_code = kButtonNext;
    }
    if (prev.Clicked(event) != 0) {
      button_code = kButtonPrev;
    }
    if (third.Clicked(event) != 0) {
      button_code = static_cast<std::int16_t>(third_code);
    }
  }
  return button_code;
}

}  // namespace

EditDelWindw::EditDelWindw(int x, int y, int width, int height, int inner_frame,
                           int save_background, const char* caption)
    : CapWindw(x, y, width, height, inner_frame, save_background, caption) {}

EditDelWindw::~EditDelWindw() = default;

void EditDelWindw::DrawWindow() {
  input::mouse.HideMouse();
  CapWindw::DrawWindow();
  PlaceNextPrevRow(RowOf(x, y, width, height), next_button, prev_button, select_button, "^Select");
  input::mouse.ShowMouse();
}

void EditDelWindw::RunWindow() {
  button_code = AwaitNextPrevRow(event, *next_button, *prev_button, *select_button, kButtonSelect);
}

ShowAllWindw::ShowAllWindw(int x, int y, int width, int height, int inner_frame,
                           int save_background, const char* caption)
    : CapWindw(x, y, width, height, inner_frame, save_background, caption) {}

ShowAllWindw::~ShowAllWindw() = default;

void ShowAllWindw::DrawWindow() {
  input::mouse.HideMouse();
  CapWindw::DrawWindow();
  PlaceNextPrevRow(RowOf(x, y, width, height), next_button, prev_button, cancel_button, "^Cancel");
  input::mouse.ShowMouse();
}

void ShowAllWindw::RunWindow() {
  button_code = AwaitNextPrevRow(event, *next_button, *prev_button, *cancel_button, kButtonCancel);
}

DisplayWindw::DisplayWindw(int x, int y, int width, int height, int inner_frame,
                           int save_background, const char* caption)
    : CapWindw(x, y, width, height, inner_frame, save_background, caption) {}

DisplayWindw::~DisplayWindw() = default;

void DisplayWindw::DrawWindow() {
  input::mouse.HideMouse();
  CapWindw::DrawWindow();
  const ButtonRow row = RowOf(x, y, width, height);
  ok_button = row.Place(row.Middle(), "^OK");
  input::mouse.ShowMouse();
}

void DisplayWindw::RunWindow() {
  for (;;) {
    input::GetEvent(event);
    if (ok_button->Clicked(event) != 0 || input::IsEscapeCharacter(event)) {
      return;
    }
  }
}

}  // namespace toolkit
