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

constexpr int kTextX = 225;
constexpr char kCancelLetter = 'Z';

// A field, where its name is drawn, and the rectangle a click on it must fall into; all
// four bounds are exclusive.
struct FieldChoice {
  char letter;
  int text_y;
  int left, top, right, bottom;
};

constexpr FieldChoice kChoices[] = {
    {store::kTitleField, 135, 224, 134, 262, 149},
    {store::kPublisherField, 150, 224, 150, 292, 164},
    {store::kComputerField, 165, 224, 165, 405, 179},
    {store::kVersionField, 180, 224, 180, 277, 194},
    {store::kTypeField, 195, 224, 195, 405, 209},
    {store::kMediaField, 210, 224, 210, 262, 224},
    {store::kCopyrightField, 225, 224, 225, 292, 239},
    {store::kCostField, 240, 224, 240, 255, 254},
};
static_assert(store::NamesEveryFieldOnce(kChoices), "the dialog offers every field once");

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

// The letter of the last field whose rectangle holds (x, y), or `letter` unchanged.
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
  auto window = std::make_unique<toolkit::CapWindw>(200, 80, 180, 225, 1, 1, "Field Selection");
  auto cancel = toolkit::MakeButton(225, 250, "^Cancel", 64);

  {
    const input::ScopedHiddenPointer hidden;
    window->DrawWindow();
    cancel->DrawWindow();
    platform::setcolor(platform::BLUE);
    for (const FieldChoice& choice : kChoices) {
      platform::outtextxy(kTextX, choice.text_y, TextsOf(choice.letter).name);
    }
  }

  char letter = '\0';
  input::EventMsg event;
  while (letter == '\0') {
    input::GetEvent(event);
    if (cancel->Clicked(event)) {
      letter = kCancelLetter;
    }
    if (event.kind == input::kMouseEventKind) {
      letter = FieldAt(event.x, event.y, letter);
    }
  }

  // The window puts back the screen under the whole dialog, the button included.
  window.reset();
  cancel.reset();
  return letter;
}

}  // namespace screens
