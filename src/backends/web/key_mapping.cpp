// The browser's key names in the terms of the shared key rules.
#include "backends/web/key_mapping.h"

#include "backends/common/key_rules.h"

namespace web {

namespace {

std::optional<backends::NamedKey> NamedKeyOf(std::string_view key) {
  if (key == "Enter") {
    return backends::NamedKey::kEnter;
  }
  if (key == "Backspace") {
    return backends::NamedKey::kBackspace;
  }
  if (key == "Tab") {
    return backends::NamedKey::kTab;
  }
  if (key == "Escape") {
    return backends::NamedKey::kEscape;
  }
  return std::nullopt;
}

std::optional<char> LayoutLetterOf(std::string_view key) {
  if (key.size() == 1) {
    const char c = key[0];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      return c;
    }
  }
  return std::nullopt;
}

std::optional<char> PositionLetterOf(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return code[3];
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::uint16_t> KeyCode(const KeyPress& press) {
  if (std::optional<std::uint16_t> code =
          backends::KeyDownCode({.named = NamedKeyOf(press.key),
                                 .layout_letter = LayoutLetterOf(press.key),
                                 .position_letter = PositionLetterOf(press.code),
                                 .ctrl = press.ctrl,
                                 .alt = press.alt})) {
    return code;
  }
  // The key's text is its name when it types nothing ("Shift", "ArrowLeft"), so only a
  // one-byte name is a character; the bytes of a multi-byte one are all 0x80 or above.
  if (press.key.size() == 1) {
    const std::vector<std::uint16_t> codes = backends::TextCodes(press.key, press.ctrl, press.alt);
    if (!codes.empty()) {
      return codes.front();
    }
  }
  return std::nullopt;
}

}  // namespace web
