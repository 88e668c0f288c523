// The browser's key names in the terms of the shared key rules.
#include "backends/web/key_mapping.h"

#include "backends/common/key_rules.h"
#include "base/code_page.h"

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

// Whether a key's text is a single UTF-8 character rather than the name of a key.
bool IsOneCharacter(std::string_view key) {
  std::size_t at = 0;
  return !key.empty() && base::NextUtf8Character(key, at) && at == key.size();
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
  // The key's text is its name when it types nothing ("Shift", "ArrowLeft", "Dead"), and
  // the character it types (after a dead key, the composed one) otherwise.
  if (IsOneCharacter(press.key)) {
    const std::vector<std::uint16_t> codes = backends::TextCodes(press.key, press.ctrl, press.alt);
    if (!codes.empty()) {
      return codes.front();
    }
  }
  return std::nullopt;
}

}  // namespace web
