// The field selection dialog. The field names are plain texts; a field is taken as soon as
// the pointer with a mouse button down is inside its hit rectangle, without waiting for the
// release. The rectangles follow the texts only roughly, as users of the dialog know it.
#include "screens/field_dialog.h"

#include <memory>

#include "input/event.h"
#include "input/mouse.h"
#include "platform/graphics.h"
#include "screens/field_texts.h"
#include "store/record_fields.h"
#include "toolkit/button.h"
#include "toolkit/cap_windw.h"

namespace screens {
namespace {

constexpr int kCancelDown = 115;  // the Cancel button's top, below the content origin

// A field, how far below the content origin its name is drawn, and the rectangle a click on
// it must fall into, from the content origin too; all four bounds are exclusive.
struct FieldChoice {
  char letter;
  int text_down;
  int left, top, right, bottom;
};

constexpr FieldChoice kChoices[] = {
    {store::kTitleField, 0, -1, -1, 37, 14},       {store::kPublisherField, 15, -1, 15, 67, 29},
    {store::kComputerField, 30, -1, 30, 180, 44},  {store::kVersionField, 45, -1, 45, 52, 59},
    {store::kTypeField, 60, -1, 60, 180, 74},      {store::kMediaField, 75, -1, 75, 37, 89},
    {store::kCopyrightField, 90, -1, 90, 67, 104}, {store::kCostField, 105, -1, 105, 30, 119},
};
static_assert(store::NamesEveryFieldOnce(kChoices), "the dialog offers every field once");
static_assert(store::FindRecordField(kCancelChoice) == nullptr,
              "Cancel's answer is the letter of no field");

// The strip that holds every hit rectangle, their bounding box, so that it grows with the
// rows; clicks outside it are not looked at further.
struct Strip {
  int left, top, right, bottom;
};

constexpr Strip StripOfTheChoices() {
  Strip strip = {kChoices[0].left, kChoices[0].top, kChoices[0].right, kChoices[0].bottom};
  for (const FieldChoice& choice : kChoices) {
    strip.left = choice.left < strip.left ? choice.left : strip.left;
    strip.top = choice.top < strip.top ? choice.top : strip.top;
    strip.right = choice.right > strip.right ? choice.right : strip.right;
    strip.bottom = choice.bottom > strip.bottom ? choice.bottom : strip.bottom;
  }
  return strip;
}
constexpr Strip kStrip = StripOfTheChoices();

bool StrictlyInside(int x, int y, int left, int top, int right, int bottom) {
  return left < x && x < right && top < y && y < bottom;
}

// The letter of the last field whose rectangle holds (x, y), taken from the content origin,
// or `letter` unchanged.
char FieldAt(int x, int y, char letter) {
  if (!StrictlyInside(x, y, kStrip.left, kStrip.top, kStrip.right, kStrip.bottom)) {
    return letter;
  }
  for (const FieldChoice& choice : kChoices) {
    if (StrictlyInside(x, y, choice.left, choice.top, choice.right, choice.bottom)) {
      letter = choice.letter;
    }
  }
  return letter;
}

}  // namespace

char SelectField() {
  auto window = std::make_unique<toolkit::CapWindw>(200, 80, 180, 225, toolkit::kInnerFrame,
                                                    toolkit::kSaveBackground, "Field Selection");
  auto cancel = toolkit::MakeButton(window->ContentLeft(), window->ContentTop() + kCancelDown,
                                    "^Cancel", toolkit::Button::kWidth);

  {
    const input::ScopedHiddenPointer hidden;
    window->DrawWindow();
    cancel->DrawWindow();
    platform::setcolor(platform::BLUE);
    for (const FieldChoice& choice : kChoices) {
      window->DrawText(0, choice.text_down, TextsOf(choice.letter).name);
    }
  }

  char letter = '\0';
  input::EventMsg event;
  while (letter == '\0') {
    input::GetEvent(event);
    if (cancel->Clicked(event)) {
      letter = kCancelChoice;
    }
    if (event.kind == input::kMouseEventKind) {
      letter = FieldAt(event.x - window->ContentLeft(), event.y - window->ContentTop(), letter);
    }
  }

  // The window puts back the screen under the whole dialog, the button included.
  window.reset();
  cancel.reset();
  return letter;
}

}  // namespace screens
