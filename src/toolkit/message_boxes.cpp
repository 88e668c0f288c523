// The message boxes: their button rows and answer loops.
#include "toolkit/message_boxes.h"

#include "toolkit/button_codes.h"
#include "toolkit/button_wait.h"

namespace toolkit {

OKWindw::~OKWindw() = default;

void OKWindw::DrawWindow() {
  CapTWindw::DrawWindow();
  // The rise is the 42 inherited from CapTWindw. With the box at y 164 and 150 high, the bottom
  // edge is 314 and the button tops stand at 272, below the second text line at 235.
  const ButtonRow row = ButtonRow::Above(*this, kButtonRowRise);
  ok_button = row.Place(row.Middle(), "^OK");
}

void OKWindw::RunWindow() {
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
  // There is no Cancel button here, yet Escape still answers 4 through the escape code, so a
  // caller must handle a third answer besides Yes and No.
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
  // The escape code is left at 0, so an Escape no button takes would keep the loop waiting. The
  // buttons are offered each event in the order Yes, No, Cancel, and the first to take it ends the
  // offering.
  button_code = AwaitButtons(event,
                             {{yes_button.get(), kButtonYes},
                              {no_button.get(), kButtonNo},
                              {cancel_button.get(), kButtonCancel}},
                             WhenSeveralTake::kFirstDecides);
}

}  // namespace toolkit
