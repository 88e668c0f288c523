// The message boxes: their button rows and answer loops.
#include "toolkit/message_boxes.h"

#include "toolkit/button_codes.h"

namespace toolkit {

namespace {

constexpr int kButtonWidth = 64;

// A key whose character is Escape, whatever its scan code.
bool IsEscapeCharacter(const input::EventMsg& e) {
  return e.kind == 2 && (e.key & 0xFF) == 27;
}

}  // namespace

OKWindw::OKWindw(const char* caption, const char* line1, const char* line2)
    : CapTWindw(caption, line1, line2) {}

OKWindw::~OKWindw() = default;

void OKWindw::DrawWindow() {
  CapTWindw::DrawWindow();
  const int centre = x + width / 2;
  const int row = y + height - 42;
  ok_button = MakeButton(centre - 32, row, "^OK", kButtonWidth);
  ok_button->DrawWindow();
}

void OKWindw::RunWindow() {
  button_code = 0;
  do {
    input::GetEvent(event);
    if (ok_button->Clicked(event) != 0) {
      button_code = kButtonOK;
    } else if (IsEscapeCharacter(event)) {
      button_code = kButtonCancel;
    }
  } while (button_code == 0);
}

YesNoWindw::YesNoWindw(const char* caption, const char* line1, const char* line2)
    : CapTWindw(caption, line1, line2) {}

YesNoWindw::~YesNoWindw() = default;

void YesNoWindw::DrawWindow() {
  CapTWindw::DrawWindow();
  const int centre = x + width / 2;
  yes_button = MakeButton(centre - 70, y + 108, "^Yes", kButtonWidth);
  yes_button->DrawWindow();
  no_button = MakeButton(centre + 6, y + 108, "^No", kButtonWidth);
  no_button->DrawWindow();
}

void YesNoWindw::RunWindow() {
  button_code = 0;
  do {
    input::GetEvent(event);
    if (yes_button->Clicked(event) != 0) {
      button_code = kButtonYes;
    } else if (no_button->Clicked(event) != 0) {
      button_code = kButtonNo;
    } else if (IsEscapeCharacter(event)) {
      button_code = kButtonCancel;
    }
  } while (button_code == 0);
}

YesNoCanWindw::YesNoCanWindw(const char* caption, const char* line1, const char* line2)
    : CapTWindw(caption, line1, line2) {}

YesNoCanWindw::~YesNoCanWindw() = default;

void YesNoCanWindw::DrawWindow() {
  CapTWindw::DrawWindow();
  const int centre = x + width / 2;
  const int row = y + height - 42;
  yes_button = MakeButton(centre - 105, row, "^Yes", kButtonWidth);
  yes_button->DrawWindow();
  no_button = MakeButton(centre - 32, row, "^No", kButtonWidth);
  no_button->DrawWindow();
  cancel_button = MakeButton(centre + 41, row, "^Cancel", kButtonWidth);
  cancel_button->DrawWindow();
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
