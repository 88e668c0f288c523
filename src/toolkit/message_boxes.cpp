// The message boxes: their button rows and answer loops.
#include "toolkit/message_boxes.h"

#include "toolkit/button_codes.h"

namespace toolkit {

OKWindw::OKWindw(const char* caption, const char* line1, const char* line2)
    : CapTWindw(caption, line1, line2) {}

OKWindw::~OKWindw() = default;

void OKWindw::DrawWindow() {
  CapTWindw::DrawWindow();
  const ButtonRow row{x + width / 2, y + height - 42};
  ok_button = row.Place(row.Middle(), "^OK");
}

void OKWindw::RunWindow() {
  button_code = 0;
  do {
    input::GetEvent(event);
    if (ok_button->Clicked(event) != 0) {
      button_code = kButtonOK;
    } else if (input::IsEscapeCharacter(event)) {
      button_code = kButtonCancel;
    }
  } while (button_code == 0);
}

YesNoWindw::YesNoWindw(const char* caption, const char* line1, const char* line2)
    : CapTWindw(caption, line1, line2) {}

YesNoWindw::~YesNoWindw() = default;

void YesNoWindw::DrawWindow() {
  CapTWindw::DrawWindow();
  const ButtonRow row{x + width / 2, y + 108};
  yes_button = row.Place(row.PairLeft(), "^Yes");
  no_button = row.Place(row.PairRight(), "^No");
}

void YesNoWindw::RunWindow() {
  button_code = 0;
  do {
    input::GetEvent(event);
    if (yes_button->Clicked(event) != 0) {
      button_code = kButtonYes;
    } else if (no_button->Clicked(event) != 0) {
      button_code = kButtonNo;
    } else if (input::IsEscapeCharacter(event)) {
      button_code = kButtonCancel;
    }
  } while (button_code == 0);
}

YesNoCanWindw::YesNoCanWindw(const char* caption, const char* line1, const char* line2)
    : CapTWindw(caption, line1, line2) {}

YesNoCanWindw::~YesNoCanWindw() = default;

void YesNoCanWindw::DrawWindow() {
  CapTWindw::DrawWindow();
  const ButtonRow row{x + width / 2, y + height - 42};
  yes_button = row.Place(row.Left(), "^Yes");
  no_button = row.Place(row.Middle(), "^No");
  cancel_button = row.Place(row.Right(), "^Cancel");
}

void YesNoCanWindw::RunWindow() {
  button_code = 0;
  do {
    input::GetEvent(event);
    if (yes_button->Clicked(event) != 0) {
      button_code = kButtonYes;
    } else if (no_button->Clicked(event) != 0) {
      button_code = kButtonNo;
    } else if (cancel_button->Clicked(event) != 0) {
      button_code = kButtonCancel;
    }
  } while (button_code == 0);
}

}  // namespace toolkit
