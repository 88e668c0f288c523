// BIOS key codes for typed characters: the scan code of the character's key on a US
// keyboard in the high byte, the character in the low byte. Shared by the backends.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::uint16_t kBackspaceKey = 0x0E08;
inline constexpr std::uint16_t kTabKey = 0x0F09;
// Enter and keypad Enter give the same code.
inline constexpr std::uint16_t kEnterCode = 0x1C0D;
inline constexpr std::uint16_t kEscapeCode = 0x011B;

// The code of a printable ASCII character (32..126), or 0 for any other character.
std::uint16_t BiosCodeForChar(char c);

// The code of Ctrl and a letter ('A'..'Z' or 'a'..'z'), or 0 for anything else.
std::uint16_t BiosCodeForCtrl(char letter);

}  // namespace platform
