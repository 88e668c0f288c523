// The key rules over the BIOS codes of the platform's keyboard.
#include "backends/common/key_rules.h"

#include <array>
#include <utility>

#include "base/code_page.h"
#include "platform/bios_keys.h"

namespace backends {

namespace {

// Holds a row for each NamedKey; an enumerator added without one makes CodeOf answer nothing, so
// its press is lost.
constexpr std::array<std::pair<NamedKey, std::uint16_t>, 4> kNamedKeyCodes = {{
    {NamedKey::kEnter, platform::kEnterKey},
    {NamedKey::kBackspace, platform::kBackspaceKey},
    {NamedKey::kTab, platform::kTabKey},
    {NamedKey::kEscape, platform::kEscapeKey},
}};

std::optional<std::uint16_t> CodeOf(NamedKey named) {
  for (const auto& [key, code] : kNamedKeyCodes) {
    if (key == named) {
      return code;
    }
  }
  return std::nullopt;
}

}  // namespace

bool TypesText(bool ctrl, bool alt) {
  return !ctrl || alt;
}

std::optional<std::uint16_t> KeyDownCode(const KeyDown& key) {
  // Decided before the modifiers are looked at, so Ctrl+Enter gives the same code as Enter alone.
  if (key.named) {
    return CodeOf(*key.named);
  }
  if (TypesText(key.ctrl, key.alt)) {
    return std::nullopt;
  }
  // The position letter is tried not only when the layout gives no letter but also when the
  // layout's letter has no Ctrl code (0).
  for (const std::optional<char>& letter : {key.layout_letter, key.position_letter}) {
    if (letter) {
      if (const std::uint16_t code = platform::BiosCodeForCtrl(*letter); code != 0) {
        return code;
      }
    }
  }
  return std::nullopt;
}

std::vector<std::uint16_t> TextCodes(std::string_view utf8, bool ctrl, bool alt) {
  std::vector<std::uint16_t> codes;
  if (!TypesText(ctrl, alt)) {
    return codes;
  }
  // The loop has no step of its own: NextUtf8Character moves `at` past each character it reads.
  // Codes gathered before malformed bytes are still returned.
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> character = base::NextUtf8Character(utf8, at);
    if (!character) {
      break;  // the rest cannot be read as characters
    }
    if (const std::optional<unsigned char> byte = base::CodePageByte(*character)) {
      if (const std::uint16_t code = platform::BiosCodeForTyped(*byte); code != 0) {
        codes.push_back(code);
      }
    }
  }
  return codes;
}

std::optional<std::vector<std::uint16_t>> NamedTextCodes(std::string_view utf8) {
  std::vector<std::uint16_t> codes;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t start = at;
    if (!base::NextUtf8Character(utf8, at)) {
      return std::nullopt;
    }
    // Without modifiers TypesText holds, so an empty result can only mean that this character has
    // no code. The slice is one character, two bytes for "é", so it gives at most one code.
    const std::vector<std::uint16_t> one = TextCodes(utf8.substr(start, at - start), false, false);
    if (one.empty()) {
      return std::nullopt;
    }
    codes.push_back(one.front());
  }
  // Empty text gives an empty list, not nullopt.
  return codes;
}

}  // namespace backends
