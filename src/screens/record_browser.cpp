// The record browser and picker. Each step closes the whole window, restoring the screen
// under it, and opens a fresh one on the next record, so a page is never erased in place.
#include "screens/record_browser.h"

#include <cstddef>
#include <memory>
#include <string_view>

#include "input/mouse.h"
#include "platform/graphics.h"
#include "screens/text_field.h"
#include "store/program_info.h"
#include "toolkit/button_codes.h"
#include "toolkit/display_windows.h"

namespace screens {
namespace {

constexpr int kWindowLeft = 217;
constexpr int kWindowTop = 80;
constexpr int kWindowHeight = 250;
constexpr int kBrowserWidth = 236;
constexpr int kPickerWidth = 250;
constexpr int kLabelX = 242;
constexpr int kCharWidth = 8;
constexpr const char* kBrowserCaption = "Program Record";

using store::program_info;

// One line of the record page: the label, where the line and its value start, and the
// field it shows. The lines are not in the record's field order.
struct PageLine {
  const char* label;
  int y;
  int value_x;
  TextField field;
};

constexpr PageLine kPageLines[] = {
    {"Title:", 135, 296, FieldOf<&program_info::title>()},
    {"Publisher:", 150, 327, FieldOf<&program_info::publisher>()},
    {"Type:", 165, 289, FieldOf<&program_info::type>()},
    {"Version:", 180, 312, FieldOf<&program_info::version>()},
    {"Computer:", 195, 320, FieldOf<&program_info::computer>()},
    {"Disk Type:", 210, 327, FieldOf<&program_info::media>()},
    {"Copyright:", 225, 327, FieldOf<&program_info::copyright>()},
    {"Cost: $", 240, 309, FieldOf<&program_info::cost>()},
};

// Draws as many whole characters of `value` as end at or before `right_limit`. A field is at
// most 20 bytes wide, so the work string always holds all of it.
void DrawValue(int x, int y, std::string_view value, int right_limit) {
  char shown[21] = {};
  const int room = right_limit >= x ? (right_limit - x + 1) / kCharWidth : 0;
  std::size_t count = value.size();
  if (count > static_cast<std::size_t>(room)) {
    count = static_cast<std::size_t>(room);
  }
  if (count > sizeof shown - 1) {
    count = sizeof shown - 1;
  }
  value.copy(shown, count);
  platform::outtextxy(x, y, shown);
}

// The last column of the window face inside its raised border: values stop there.
int FaceRight(const toolkit::Windw& window) {
  return window.Left() + window.Width() - 2;
}

// Draws one window on `record`, waits for its answer and closes it again.
template <typename Window>
int ShowRecord(const char* caption, int width, const store::program_info& record) {
  input::mouse.HideMouse();
  auto window =
      std::make_unique<Window>(kWindowLeft, kWindowTop, width, kWindowHeight, 1, 1, caption);
  window->DrawWindow();
  DrawRecordPage(record, FaceRight(*window));
  input::mouse.ShowMouse();
  window->RunWindow();
  return window->GetButton();
}

// Next and Prev move along the list and stop at its ends.
store::program_info* Step(store::program_info* current, int code) {
  if (code == toolkit::kButtonNext && current->next != nullptr) {
    return current->next;
  }
  if (code == toolkit::kButtonPrev && current->prev != nullptr) {
    return current->prev;
  }
  return current;
}

}  // namespace

void DrawRecordPage(const store::program_info& record, int right_limit) {
  for (const PageLine& line : kPageLines) {
    platform::setcolor(platform::BLACK);
    platform::outtextxy(kLabelX, line.y, line.label);
    platform::setcolor(platform::RED);
    DrawValue(line.value_x, line.y, line.field.read(record), right_limit);
  }
}

void ViewAll(store::program_info* first) {
  store::program_info* current = first;
  while (current != nullptr) {
    const int code = ShowRecord<toolkit::ShowAllWindw>(kBrowserCaption, kBrowserWidth, *current);
    if (code == toolkit::kButtonCancel) {
      return;
    }
    current = Step(current, code);
  }
}

void View2Pick(const char* caption, store::program_info* first, store::program_info*& chosen) {
  store::program_info* current = first;
  while (current != nullptr) {
    const int code = ShowRecord<toolkit::EditDelWindw>(caption, kPickerWidth, *current);
    if (code == toolkit::kButtonSelect) {
      chosen = current;
      return;
    }
    current = Step(current, code);
  }
}

}  // namespace screens
