// The record-display windows: their bottom button rows and the loops that wait for them.
#include "toolkit/display_windows.h"

#include "input/mouse.h"
#include "toolkit/button_codes.h"
#include "toolkit/button_wait.h"

namespace toolkit {

namespace {

// The button row stands 50 pixels above the window's bottom edge.
ButtonRow RowOf(int x, int y, int width, int height) {
  return {x + width / 2, y + height - 50};
}

}  // namespace

NextPrevWindw::NextPrevWindw(int x, int y, int width, int height, int inner_frame,
                             int save_background, const char* caption, const char* third_caption,
                             int third_code)
    : CapWindw(x, y, width, height, inner_frame, save_background, caption),
      third_caption_(third_caption),
      third_code_(third_code) {}

NextPrevWindw::~NextPrevWindw() = default;

void NextPrevWindw::DrawWindow() {
  const input::ScopedHiddenPointer hidden;
  CapWindw::DrawWindow();
  const ButtonRow row = RowOf(x, y, width, height);
  next_button = row.Place(row.Left(), "^Next");
  prev_button = row.Place(row.Middle(), "^Prev");
  third_button = row.Place(row.Right(), third_caption_);
}

void NextPrevWindw::RunWindow() {
  button_code = AwaitButtons(event,
                             {{next_button.get(), kButtonNext},
                              {prev_button.get(), kButtonPrev},
                              {third_button.get(), third_code_}},
                             WhenSeveralTake::kLastDecides);
}

EditDelWindw::EditDelWindw(int x, int y, int width, int height, int inner_frame,
                           int save_background, const char* caption)
    : NextPrevWindw(x, y, width, height, inner_frame, save_background, caption, "^Select",
                    kButtonSelect) {}

ShowAllWindw::ShowAllWindw(int x, int y, int width, int height, int inner_frame,
                           int save_background, const char* caption)
    : NextPrevWindw(x, y, width, height, inner_frame, save_background, caption, "^Cancel",
                    kButtonCancel) {}

DisplayWindw::DisplayWindw(int x, int y, int width, int height, int inner_frame,
                           int save_background, const char* caption)
    : CapWindw(x, y, width, height, inner_frame, save_background, caption) {}

DisplayWindw::~DisplayWindw() = default;

void DisplayWindw::DrawWindow() {
  const input::ScopedHiddenPointer hidden;
  CapWindw::DrawWindow();
  const ButtonRow row = RowOf(x, y, width, height);
  ok_button = row.Place(row.Middle(), "^OK");
}

void DisplayWindw::RunWindow() {
  AwaitButtons(event, {{ok_button.get(), kButtonOK}}, WhenSeveralTake::kFirstDecides,
               kButtonCancel);
}

}  // namespace toolkit
