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
constexpr int kCharWidth = 8;
constexpr const char* kBrowserCaption = "Program Record";

// One line of the record page: the field it shows, how far below the window's content origin
// the line stands and how far right of it the value starts (the label starts at the origin's
// column). The lines are not in the record's field order.
struct PageLine {
  char letter;
  int down;
  int value_across;
};

constexpr PageLine kPageLines[] = {
    {store::kTitleField, 0, 54},      {store::kPublisherField, 15, 85},
    {store::kTypeField, 30, 47},      {store::kVersionField, 45, 70},
    {store::kComputerField, 60, 78},  {store::kMediaField, 75, 85},
    {store::kCopyrightField, 90, 85}, {store::kCostField, 105, 67},
};
static_assert(store::NamesEveryFieldOnce(kPageLines), "the page shows every field once");

// The last column of the window face inside its raised border: values stop there.
int FaceRight(const toolkit::Windw& window) {
  return window.Left() + window.Width() - 2;
}

// Draws as many whole characters of `value` as end on the window's face. The work string
// holds the widest field whole, even one read without a NUL.
void DrawValue(const toolkit::CapWindw& window, int across, int down, std::string_view value) {
  char shown[store::kWidestField + 1] = {};
  const int x = window.ContentLeft() + across;
  const int right_limit = FaceRight(window);
  const int room = right_limit >= x ? (right_limit - x + 1) / kCharWidth : 0;
  std::size_t count = value.size();
  if (count > static_cast<std::size_t>(room)) {
    count = static_cast<std::size_t>(room);
  }
  if (count > sizeof shown - 1) {
    count = sizeof shown - 1;
  }
  value.copy(shown, count);
  window.DrawText(across, down, shown);
}

// Draws one window on `record`, waits for its answer and closes it again.
template <typename Window>
int ShowRecord(const char* caption, int width, const store::program_info& record) {
  auto window = std::make_unique<Window>(kWindowLeft, kWindowTop, width, kWindowHeight,
                                         toolkit::kInnerFrame, toolkit::kSaveBackground, caption);
  {
    const input::ScopedHiddenPointer hidden;
    window->DrawWindow();
    DrawRecordPage(record, *window);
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

void DrawRecordPage(const store::program_info& record, const toolkit::CapWindw& window) {
  for (const PageLine& line : kPageLines) {
    platform::setcolor(platform::BLACK);
    window.DrawText(0, line.down, TextsOf(line.letter).page_label);
    platform::setcolor(platform::RED);
    DrawValue(window, line.value_across, line.down,
              store::RecordFieldOf(line.letter).member.read(record));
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
