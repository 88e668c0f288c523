// Browser keyboard input to BIOS key codes, by the rules every backend shares:
// Enter, Backspace, Tab and Escape by the key itself; Ctrl+letter by the letter the user's
// layout gives, else (for layouts without Latin letters) by the key's position; any other
// key by the character it types (so Shift, the layout and dead keys apply), as its byte of
// code page 437; a character the code page lacks gives nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace web {

struct KeyPress {
  std::string_view key;   // KeyboardEvent.key: "a", "A", "Enter", "Shift", ...
  std::string_view code;  // KeyboardEvent.code, the key's position: "KeyA", "Digit1", ...
  bool ctrl = false;
  bool alt = false;
};

// The code a key press gives, or nothing when it means nothing to the program.
std::optional<std::uint16_t> KeyCode(const KeyPress& press);

}  // namespace web
