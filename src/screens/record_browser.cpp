// The record browser and picker. Each step closes the whole window, restoring the screen
// under it, and opens a fresh one on the next record, so a page is never erased in place.
#include "screens/record_browser.h"

#include <cstddef>
#include <memory>
#include <string_view>

#include "input/mouse.h"
#include "platform/graphics.h"
#include "screens/field_texts.h"
#include "store/program_info.h"
#include "store/record_fields.h"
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

// One line of the record page: the field it shows and where the line and its value start.
// The lines are not in the record's field order.
struct PageLine {
  char letter;
  int y;
  int value_x;
};

constexpr PageLine kPageLines[] = {
    {store::kTitleField, 135, 296},     {store::kPublisherField, 150, 327},
    {store::kTypeField, 165, 289},      {store::kVersionField, 180, 312},
    {store::kComputerField, 195, 320},  {store::kMediaField, 210, 327},
    {store::kCopyrightField, 225, 327}, {store::kCostField, 240, 309},
};
static_assert(store::NamesEveryFieldOnce(kPageLines), "the page shows every field once");

// Draws as many whole characters of `value` as end at or before `right_limit`. The work
// string holds the widest field whole, even one read without a NUL.
void DrawValue(int x, int y, std::string_view value, int right_limit) {
  char shown[store::kWidestField + 1] = {};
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
  auto window =
      std::make_unique<Window>(kWindowLeft, kWindowTop, width, kWindowHeight, 1, 1, caption);
  {
    const input::ScopedHiddenPointer hidden;
    window->DrawWindow();
    DrawRecordPage(record, FaceRight(*window));
  }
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
    platform::outtextxy(kLabelX, line.y, TextsOf(line.letter).page_label);
    platform::setcolor(platform::RED);
    DrawValue(line.value_x, line.y, store::RecordFieldOf(line.letter).member.read(record),
              right_limit);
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
