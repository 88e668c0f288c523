// The button: its face and hotkey, the strict hit test and the pressed-look animation.
#include "toolkit/button.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "input/mouse.h"
#include "platform/graphics.h"
#include "toolkit/text_layout.h"

namespace toolkit {

namespace {

constexpr char kHotkeyMark = '^';

// Takes the hotkey mark out of `work` and answers where it stood (the index of the marked
// letter), or -1 when the caption has no mark followed by an uppercase letter. Sets
// `hotkey` from the marked letter.
int TakeHotkeyMark(char* work, std::uint16_t& hotkey) {
  int underline = -1;
  for (std::size_t i = 0; i < std::strlen(work); ++i) {
    if (work[i] != kHotkeyMark) {
      continue;
    }
    const char letter = work[i + 1];
    std::memmove(work + i, work + i + 1, std::strlen(work + i + 1) + 1);
    if (letter >= 'A' && letter <= 'Z') {
      hotkey = input::ctrlkeys[static_cast<std::size_t>(letter - 'A')];
      underline = static_cast<int>(i);
    }
  }
  return underline;
}

}  // namespace

Button::Button(int new_x, int new_y, const char* new_caption, int new_width)
    : Windw(new_x, new_y, new_width, kHeight, kNoInnerFrame, kNoSaveBackground) {
  CopyBounded(caption, new_caption);
}

void Button::DrawWindow() {
  Windw::DrawWindow();
  const input::ScopedHiddenPointer hidden;

  char work[kCaptionSize];
  CopyBounded(work, caption);
  const int underline = TakeHotkeyMark(work, hotkey);
  if (std::strcmp(work, "OK") == 0) {
    alt_key = input::kEnterKey;
  } else if (std::strcmp(work, "Cancel") == 0) {
    alt_key = input::kEscapeKey;
  }

  const int text_left = CentredTextStart(x + width / 2, work);
  platform::setcolor(platform::BLACK);
  platform::outtextxy(text_left, y + 12, work);
  if (underline >= 0) {
    const int underline_left = text_left + 8 * underline;
    platform::line(underline_left, y + 20, underline_left + 6, y + 20);
  }
}

int Button::Clicked(input::EventMsg e) {
  const bool mouse_inside =
      e.kind == input::kMouseEventKind && x < e.x && e.x < x + width && y < e.y && e.y < y + height;
  const bool key_matches = e.kind == input::kKeyEventKind &&
                           ((hotkey != 0 && e.key == hotkey) || (alt_key != 0 && e.key == alt_key));
  if (!mouse_inside && !key_matches) {
    return 0;
  }
  ClickButton();
  return 1;
}

void Button::ClickButton() {
  const int left = x;
  const int top = y;
  const int right = x + width;
  const int bottom = y + height;

  const input::ScopedHiddenPointer hidden;

  // The face moves one pixel right and down. Without memory for the copy the face stays
  // where it is and the edges still change.
  const auto size =
      static_cast<std::int16_t>(platform::imagesize(left + 2, top + 2, right - 2, bottom - 2));
  if (size > 0) {
    if (void* face = std::malloc(static_cast<std::size_t>(size))) {
      platform::getimage(left + 2, top + 2, right - 2, bottom - 2, face);
      platform::putimage(left + 3, top + 3, face, platform::COPY_PUT);
      std::free(face);
    }
  }

  DrawEdges(left, top, right, bottom, platform::DARKGRAY, platform::WHITE);

  // Held sunken until the mouse button is released (at once after a key), then raised.
  input::mouse.ButtonUp();
  DrawWindow();
}

std::unique_ptr<Button> MakeButton(int x, int y, const char* caption, int width) {
  std::unique_ptr<Button> button(new (std::nothrow) Button(x, y, caption, width));
  if (button == nullptr) {
    WindwError("Not enough memory.");
  }
  return button;
}

std::unique_ptr<Button> ButtonRow::Place(int left, const char* caption) const {
  std::unique_ptr<Button> button = MakeButton(left, top, caption, Button::kWidth);
  button->DrawWindow();
  return button;
}

}  // namespace toolkit
