// The rules by which a backend's key presses become BIOS key codes, the same in every
// backend: Enter, Backspace, Tab and Escape by the key itself; Ctrl+letter (without Alt,
// which some layouts use with Ctrl to type characters) by the letter the user's layout gives
// the key, else, for layouts without Latin letters, by the key's position; everything else
// by the character it types, so Shift, the layout, dead keys and input methods apply. A backend
// only names what its window system reports in these terms.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace backends {

// The keys the program takes by the key itself rather than by the text they type.
enum class NamedKey { kEnter, kBackspace, kTab, kEscape };

// A key going down, as the backend's window system describes it.
struct KeyDown {
  std::optional<NamedKey> named;
  // The Latin letter the user's layout gives the key, and the letter at its position on a
  // US keyboard; either case.
  std::optional<char> layout_letter;
  std::optional<char> position_letter;
  bool ctrl = false;
  bool alt = false;
};

// The code the key itself gives, or nothing when it types text (or means nothing here).
std::optional<std::uint16_t> KeyDownCode(const KeyDown& key);

// Whether text typed with these modifiers reaches the program: with Ctrl and not Alt the
// key-down already gave the Ctrl code, so each press reaches the program once.
bool TypesText(bool ctrl, bool alt);

// The codes of typed UTF-8 text held with these modifiers: each character as its byte of
// code page 437, the catalogue's character set. A character the code page lacks (€, ø, 漢),
// a control character and malformed UTF-8 give nothing, as a key the program does not take.
std::vector<std::uint16_t> TextCodes(std::string_view utf8, bool ctrl, bool alt);

// The codes of UTF-8 text that a script or an input line names to be typed, as TextCodes
// gives them; nothing at all when any character would give none, so a mistake in the text
// is reported rather than typed short.
std::optional<std::vector<std::uint16_t>> NamedTextCodes(std::string_view utf8);

}  // namespace backends
