// Which browser keys become which BIOS codes.
#include "backends/web/key_mapping.h"

#include "platform/bios_keys.h"

namespace web {

namespace {

// The letter of a Ctrl press: the one the layout types, else the one at the key's place.
std::optional<char> LetterOf(const KeyPress& press) {
  if (press.key.size() == 1) {
    const char c = press.key[0];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      return c;
    }
  }
  if (press.code.size() == 4 && press.code.starts_with("Key") && press.code[3] >= 'A' &&
      press.code[3] <= 'Z') {
    return press.code[3];
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::uint16_t> KeyCode(const KeyPress& press) {
  if (press.key == "Enter") {
    return platform::kEnterKey;
  }
  if (press.key == "Backspace") {
    return platform::kBackspaceKey;
  }
  if (press.key == "Tab") {
    return platform::kTabKey;
  }
  if (press.key == "Escape") {
    return platform::kEscapeKey;
  }
  if (press.ctrl && !press.alt) {
    if (std::optional<char> letter = LetterOf(press)) {
      return platform::BiosCodeForCtrl(*letter);
    }
    return std::nullopt;
  }
  // A named key ("Shift", "ArrowLeft") and a character outside printable ASCII give nothing;
  // the bytes of a multi-byte character are all 0x80 or above, so size 1 is enough.
  if (press.key.size() == 1) {
    if (const std::uint16_t code = platform::BiosCodeForChar(press.key[0]); code != 0) {
      return code;
    }
  }
  return std::nullopt;
}

}  // namespace web
