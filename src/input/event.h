// The one source of input events: GetEvent merges the mouse and the keyboard into EventMsg
// records; ctrlkeys holds the codes of Ctrl+A to Ctrl+Z.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/bios_keys.h"

namespace input {

// The kinds of event GetEvent describes.
inline constexpr std::int16_t kMouseEventKind = 1;  // a mouse button is held
inline constexpr std::int16_t kKeyEventKind = 2;    // a key was pressed

struct EventMsg {
  std::int16_t kind = 0;  // kMouseEventKind or kKeyEventKind
  std::int16_t x = 0;     // pointer position, -1 for a key
  std::int16_t y = 0;
  std::int16_t buttons = 0;  // button mask, 0 for a key
  std::uint16_t key = 0;     // BIOS code of a key event
};

// The codes of Ctrl+A to Ctrl+Z, entry i that of the (i+1)-th letter: scan code high, i+1
// low, as platform::BiosCodeForCtrl gives them.
inline constexpr std::array<std::uint16_t, 26> ctrlkeys = [] {
  std::array<std::uint16_t, 26> codes{};
  for (std::size_t i = 0; i < codes.size(); ++i) {
    codes[i] = platform::BiosCodeForCtrl(static_cast<char>('A' + i));
  }
  return codes;
}();

// The keys the windows compare events with, under the names the backends produce them by.
using platform::CharacterOf;
using platform::kBackspaceKey;
using platform::kEnterKey;
using platform::kEscapeKey;

// A key event whose character is Escape, whatever its scan code.
inline bool IsEscapeCharacter(const EventMsg& e) {
  return e.kind == kKeyEventKind && CharacterOf(e.key) == CharacterOf(kEscapeKey);
}

// Takes a waiting key and answers its code, or answers 0 at once.
int KeyEvent();

// Waits until a mouse button is held or a key was pressed and describes it in `e`. Keys and
// pointer events that queued up together are taken in the order they were given.
void GetEvent(EventMsg& e);

}  // namespace input
