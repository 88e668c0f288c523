// The key rules over the BIOS codes of the platform's keyboard.
#include "backends/common/key_rules.h"

#include <array>
#include <utility>

#include "platform/bios_keys.h"

namespace backends {

namespace {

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
  if (key.named) {
    return CodeOf(*key.named);
  }
  if (TypesText(key.ctrl, key.alt)) {
    return std::nullopt;
  }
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
  // Every byte of a multi-byte UTF-8 character is 0x80 or above, so taking the bytes one at
  // a time keeps exactly the ASCII characters.
  for (const char c : utf8) {
    if (const std::uint16_t code = platform::BiosCodeForChar(c); code != 0) {
      codes.push_back(code);
    }
  }
  return codes;
}

}  // namespace backends
