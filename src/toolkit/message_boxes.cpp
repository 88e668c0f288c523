// The message boxes: their button rows and answer loops.
#include "toolkit/message_boxes.h"

#include <algorithm>
#include <cstring>

#include "toolkit/button_codes.h"
#include "toolkit/button_wait.h"

namespace toolkit {

OKWindw::~OKWindw() = default;

// The box itself is drawn before its button, because the fill of the panel would paint over
// anything already placed there. The other boxes keep the same order.
void OKWindw::DrawWindow() {
  CapTWindw::DrawWindow();
  const ButtonRow row = ButtonRow::Above(*this, kButtonRowRise);
  ok_button = row.Place(row.Middle(), "^OK");
}

void OKWindw::RunWindow() {
  // The buttons are lent as plain pointers and the box goes on owning them. The last argument is
  // the answer for Escape, needed here because no button of this box stands for Cancel.
  button_code = AwaitButtons(event, {{ok_button.get(), kButtonOK}}, WhenSeveralTake::kFirstDecides,
                             kButtonCancel);
}

YesNoWindw::~YesNoWindw() = default;

void YesNoWindw::DrawWindow() {
  CapTWindw::DrawWindow();
  const ButtonRow row = ButtonRow::Above(*this, kButtonRowRise);
  yes_button = row.Place(row.PairLeft(), "^Yes");
  no_button = row.Place(row.PairRight(), "^No");
}

void YesNoWindw::RunWindow() {
  button_code = AwaitButtons(event, {{yes_button.get(), kButtonYes}, {no_button.get(), kButtonNo}},
                             WhenSeveralTake::kFirstDecides, kButtonCancel);
}

YesNoCanWindw::~YesNoCanWindw() = default;

void YesNoCanWindw::DrawWindow() {
  CapTWindw::DrawWindow();
  const ButtonRow row = ButtonRow::Above(*this, kButtonRowRise);
  yes_button = row.Place(row.Left(), "^Yes");
  no_button = row.Place(row.Middle(), "^No");
  cancel_button = row.Place(row.Right(), "^Cancel");
}

// Escape reaches the Cancel button as its own key.
void YesNoCanWindw::RunWindow() {
  // No separate Escape answer is passed, unlike in the other boxes, since the Cancel button in the
  // list already gives kButtonCancel.
  button_code = AwaitButtons(event,
                             {{yes_button.get(), kButtonYes},
                              {no_button.get(), kButtonNo},
                              {cancel_button.get(), kButtonCancel}},
                             WhenSeveralTake::kFirstDecides);
}

namespace {

// Four buttons in a box that can still keep what it covers (under 32768 bytes of image, so
// at most 432 pixels wide at its height): narrower gaps and margins than the lines have.
constexpr int kButtonGap = 8;
constexpr int kBoxMargin = 24;

// A button as wide as its caption needs (the "^" takes no room), never narrower than the
// toolkit's own.
int ButtonWidthFor(const char* caption) {
  // Only one "^" is discounted. "^Yes to all" has 11 characters, so 10 letters, and needs 8 * 10 +
  // 16 = 96 pixels: 8 for each letter and 8 spare on either side.
  const int letters = static_cast<int>(std::strlen(caption)) - (std::strchr(caption, '^') ? 1 : 0);
  return std::max(Button::kWidth, 8 * letters + 16);
}

// Must agree with the row DrawWindow lays out. Yes and No are counted at Button::kWidth, which
// holds while that is at least the 40 pixels "^Yes" needs.
int RowWidthFor(const char* yes_to_all, const char* no_to_all) {
  return 2 * Button::kWidth + ButtonWidthFor(yes_to_all) + ButtonWidthFor(no_to_all) +
         3 * kButtonGap;
}

}  // namespace

// The two captions are kept as pointers, not copied, so the strings must last until DrawWindow has
// read them. The width is worked out from the parameters because the base is built before the
// caption members are set.
YesNoForAllWindw::YesNoForAllWindw(const char* new_caption, const char* new_line1,
                                   const char* new_line2, const char* yes_to_all,
                                   const char* no_to_all)
    : CapTWindw(new_caption, new_line1, new_line2,
                RowWidthFor(yes_to_all, no_to_all) + 2 * kBoxMargin),
      yes_to_all_caption(yes_to_all),
      no_to_all_caption(no_to_all) {}

YesNoForAllWindw::~YesNoForAllWindw() = default;

void YesNoForAllWindw::DrawWindow() {
  CapTWindw::DrawWindow();
  const ButtonRow row = ButtonRow::Above(*this, kButtonRowRise);
  // Half the row lies on each side of the centre: a row of 400 pixels centred on 320 starts at
  // 120.
  int left = row.centre - RowWidthFor(yes_to_all_caption, no_to_all_caption) / 2;
  const auto place = [&](const char* button_caption) {
    const int button_width = ButtonWidthFor(button_caption);
    std::unique_ptr<Button> button = MakeButton(left, row.top, button_caption, button_width);
    button->DrawWindow();
    // Moves the shared left edge past this button and its gap, so the order of the calls below is
    // the order on the screen.
    left += button_width + kButtonGap;
    return button;
  };
  yes_button = place("^Yes");
  no_button = place("^No");
  yes_to_all_button = place(yes_to_all_caption);
  no_to_all_button = place(no_to_all_caption);
}

void YesNoForAllWindw::RunWindow() {
  button_code = AwaitButtons(event,
                             {{yes_button.get(), kButtonYes},
                              {no_button.get(), kButtonNo},
                              {yes_to_all_button.get(), kButtonYesToAll},
                              {no_to_all_button.get(), kButtonNoToAll}},
                             WhenSeveralTake::kFirstDecides, kButtonCancel);
}

}  // namespace toolkit
