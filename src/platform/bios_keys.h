// BIOS key codes for typed characters: the scan code of the character's key on a US
// keyboard in the high byte, the character in the low byte. The one home of the keys' names:
// the backends produce these codes and the windows compare events with them.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::uint16_t kBackspaceKey = 0x0E08;
inline constexpr std::uint16_t kTabKey = 0x0F09;
// Enter and keypad Enter give the same code.
inline constexpr std::uint16_t kEnterKey = 0x1C0D;
inline constexpr std::uint16_t kEscapeKey = 0x011B;

// The character a key code carries, in its low byte.
constexpr char CharacterOf(std::uint16_t code) {
  return static_cast<char>(code & 0xFF);
}

// The code of a printable ASCII character (32..126), or 0 for any other character.
std::uint16_t BiosCodeForChar(char c);

// The code of Ctrl and a letter ('A'..'Z' or 'a'..'z'), or 0 for anything else.
std::uint16_t BiosCodeForCtrl(char letter);

}  // namespace platform
