// BIOS key codes for typed characters: the scan code of the character's key on a US
// keyboard in the high byte, the character in the low byte. The one home of the keys' names:
// the backends produce these codes and the windows compare events with them. Everything
// here is constexpr, so tables of codes (the input layer's ctrlkeys) are built from it when
// the program is compiled.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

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

namespace us_layout {

struct KeyCap {
  std::uint8_t scan_code;
  char plain;
  char shifted;
};

// Every key of the US layout that types a printable character.
inline constexpr std::array<KeyCap, 48> kKeys = {{
    {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},  {0x39, ' ', ' '},
}};

// The key that types `c`, plain or shifted, or nothing when none does. A copy, not a
// pointer into the table: GCC under the sanitizers refuses to compare such a pointer in a
// constant expression.
constexpr std::optional<KeyCap> KeyCapOf(char c) {
  for (const KeyCap& key : kKeys) {
    if (key.plain == c || key.shifted == c) {
      return key;
    }
  }
  return std::nullopt;
}

}  // namespace us_layout

// The code of a printable ASCII character (32..126), or 0 for any other character.
constexpr std::uint16_t BiosCodeForChar(char c) {
  const std::optional<us_layout::KeyCap> key = us_layout::KeyCapOf(c);
  if (!key) {
    return 0;
  }
  return static_cast<std::uint16_t>(key->scan_code << 8 | static_cast<unsigned char>(c));
}

// The code of a character of code page 437 typed as text: printable ASCII as its US key
// gives it; the code page's letters and symbols 128..255, which no US key types, with no
// scan code, as the BIOS gives a character typed by its number. 0 for the control codes
// 0..31 and 127, which typed text never means (1..26 would read as Ctrl+letter).
constexpr std::uint16_t BiosCodeForTyped(unsigned char byte) {
  if (byte >= 0x80) {
    return byte;
  }
  return BiosCodeForChar(static_cast<char>(byte));
}

// The code of Ctrl and a letter ('A'..'Z' or 'a'..'z'), or 0 for anything else. The letter's
// key types its capital when shifted; Ctrl with it gives the capital's control character,
// 1 for A to 26 for Z.
constexpr std::uint16_t BiosCodeForCtrl(char letter) {
  const std::optional<us_layout::KeyCap> key = us_layout::KeyCapOf(letter);
  if (!key || key->shifted < 'A' || key->shifted > 'Z') {
    return 0;
  }
  return static_cast<std::uint16_t>(key->scan_code << 8 | (key->shifted - 'A' + 1));
}

}  // namespace platform
