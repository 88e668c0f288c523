// The text-entry windows: the black entry field, typing and Backspace, and their loops.
#include "toolkit/input_windw.h"

#include <cstring>

#include "input/mouse.h"
#include "platform/graphics.h"
#include "platform/text_entry.h"
#include "toolkit/button_codes.h"
#include "toolkit/button_wait.h"

namespace toolkit {

namespace {

constexpr int kMaxEntryLength = kInputTextSize - 1;

// The entry field of a window whose frame starts at (left, top) and is `width` wide.
struct EntryField {
  int left;
  int top;
  int width;

  int Right() const { return left + width - 15; }
  // How many characters the field shows: 25 in a 230-wide window.
  int Visible() const { return (width - 30) / 8; }

  void Clear() const {
    platform::setfillstyle(platform::SOLID_FILL, platform::BLACK);
    platform::bar(left + 15, top + 85, Right(), top + 99);
  }
  void Show(const char* text) const {
    platform::setcolor(platform::WHITE);
    platform::outtextxy(left + 15, top + 88, text);
  }
};

void DrawEntryField(const EntryField& field) {
  const input::ScopedHiddenPointer hidden;
  field.Clear();
}

// The characters of code page 437 an entry takes: printable ASCII and the letters and
// symbols 128..254. Not the control codes (Backspace, Enter and Ctrl+letter are keys here),
// nor 255, the no-break space, which looks like a space but would never match one in a
// search.
bool TakesCharacter(char ch) {
  const auto code = static_cast<unsigned char>(ch);
  return (code >= 32 && code <= 126) || (code >= 128 && code <= 254);
}

// Appends a character the entry takes or erases the last one for Backspace; the field always
// shows the last Visible() characters of the entry. While the entry still fits, the whole
// text is drawn again over itself, which leaves the old characters as they were.
void TypeCharacter(char (&text)[kInputTextSize], const EntryField& field, char ch) {
  const int length = static_cast<int>(std::strlen(text));
  const int visible = field.Visible();

  const input::ScopedHiddenPointer hidden;
  platform::settextjustify(platform::LEFT_TEXT, platform::TOP_TEXT);
  if (TakesCharacter(ch) && length < kMaxEntryLength) {
    text[length] = ch;
    text[length + 1] = '\0';
    if (length < visible) {
      field.Show(text);
    } else {
      field.Clear();
      field.Show(text + (length + 1 - visible));
    }
  } else if (ch == input::CharacterOf(input::kBackspaceKey) && length > 0) {
    const int shortened = length - 1;
    text[shortened] = '\0';
    field.Clear();
    field.Show(shortened <= visible ? text : text + (shortened - visible));
  }
}

}  // namespace

InputWindw::~InputWindw() = default;

void InputWindw::DrawWindow() {
  CapTWindw::DrawWindow();
  const ButtonRow row = ButtonRow::Above(*this, kButtonRowRise);
  ok_button = row.Place(row.PairLeft(), "^OK");
  cancel_button = row.Place(row.PairRight(), "^Cancel");
  DrawEntryField({x, y, width});
}

// Escape reaches the Cancel button as its own key; the other keys edit the entry.
void InputWindw::RunWindow() {
  const platform::ScopedTextEntry entry;
  button_code =
      AwaitButtons(event, {{ok_button.get(), kButtonOK}, {cancel_button.get(), kButtonCancel}},
                   WhenSeveralTake::kFirstDecides, 0, [this](const input::EventMsg& e) {
                     if (e.kind == input::kKeyEventKind) {
                       HandleInput(input::CharacterOf(e.key));
                     }
                   });
}

void InputWindw::HandleInput(char ch) {
  TypeCharacter(text, {x, y, width}, ch);
}

void InputWindw::GetInput(char* dest) const {
  std::memcpy(dest, text, sizeof text);
}

ItemWindw::~ItemWindw() = default;

void ItemWindw::DrawWindow() {
  CapTWindw::DrawWindow();
  DrawEntryField({x, y, width});
}

void ItemWindw::RunWindow() {
  const platform::ScopedTextEntry entry;
  for (;;) {
    input::GetEvent(event);
    if (event.kind != input::kKeyEventKind) {
      continue;
    }
    if (input::CharacterOf(event.key) == input::CharacterOf(input::kEnterKey)) {
      return;
    }
    HandleInput(input::CharacterOf(event.key));
  }
}

void ItemWindw::HandleInput(char ch) {
  TypeCharacter(text, {x, y, width}, ch);
}

void ItemWindw::GetInput(char* dest) const {
  std::memcpy(dest, text, sizeof text);
}

}  // namespace toolkit
