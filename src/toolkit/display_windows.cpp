// The record-display windows: their bottom button rows and the loops that wait for them.
#include "toolkit/display_windows.h"

#include "input/mouse.h"
#include "toolkit/button_codes.h"
#include "toolkit/button_wait.h"

namespace toolkit {

namespace {

// The tops of the buttons stand 50 pixels above the window's bottom edge.
constexpr int kButtonRowRise = 50;

}  // namespace

// The caption is copied by CapWindw, but `third_caption` is kept as a pointer and read when
// DrawWindow runs, so its text must live until then. `third_code` must not be 0, because
// AwaitButtons reads 0 as "no button took the event" and would go on waiting.
NextPrevWindw::NextPrevWindw(int new_x, int new_y, int new_width, int new_height,
                             int new_inner_frame, int new_save_background, const char* new_caption,
                             const char* third_caption, int third_code)
    : CapWindw(new_x, new_y, new_width, new_height, new_inner_frame, new_save_background,
               new_caption),
      third_caption_(third_caption),
      third_code_(third_code) {}

// The buttons are members of this class, so they are destroyed before the Windw base puts the
// saved screen back.
NextPrevWindw::~NextPrevWindw() = default;

void NextPrevWindw::DrawWindow() {
  const input::ScopedHiddenPointer hidden;
  CapWindw::DrawWindow();
  const ButtonRow row = ButtonRow::Above(*this, kButtonRowRise);
  next_button = row.Place(row.Left(), "^Next");
  prev_button = row.Place(row.Middle(), "^Prev");
  third_button = row.Place(row.Right(), third_caption_);
}

void NextPrevWindw::RunWindow() {
  // DrawWindow must have run, since the button pointers are null until then and the loop calls
  // through them. If Prev and the third button both take one event, the third button's code is the
  // answer. No escape code is passed, so Escape ends the loop only if a button takes it.
  button_code = AwaitButtons(event,
                             {{next_button.get(), kButtonNext},
                              {prev_button.get(), kButtonPrev},
                              {third_button.get(), third_code_}},
                             WhenSeveralTake::kLastDecides);
}

EditDelWindw::EditDelWindw(int new_x, int new_y, int new_width, int new_height, int new_inner_frame,
                           int new_save_background, const char* new_caption)
    : NextPrevWindw(new_x, new_y, new_width, new_height, new_inner_frame, new_save_background,
                    new_caption, "^Select", kButtonSelect) {}

ShowAllWindw::ShowAllWindw(int new_x, int new_y, int new_width, int new_height, int new_inner_frame,
                           int new_save_background, const char* new_caption)
    : NextPrevWindw(new_x, new_y, new_width, new_height, new_inner_frame, new_save_background,
                    new_caption, "^Cancel", kButtonCancel) {}

DisplayWindw::~DisplayWindw() = default;

void DisplayWindw::DrawWindow() {
  const input::ScopedHiddenPointer hidden;
  CapWindw::DrawWindow();
  const ButtonRow row = ButtonRow::Above(*this, kButtonRowRise);
  ok_button = row.Place(row.Middle(), "^OK");
}

void DisplayWindw::RunWindow() {
  // The answer is dropped, so a caller can't tell OK from Escape. The cancel code matters only in
  // being nonzero, which lets Escape end the wait.
  AwaitButtons(event, {{ok_button.get(), kButtonOK}}, WhenSeveralTake::kFirstDecides,
               kButtonCancel);
}

}  // namespace toolkit
