// The US keyboard layout as the BIOS reports it: which scan code each printable
// character's key has.
#include "platform/bios_keys.h"

#include <array>
#include <cctype>

namespace platform {

namespace {

// Turns characters into 16-bit key codes through one table search: both public functions get the
// scan code from ScanCodeOf and put it in the high byte, with the character or a control number
// below it. Each entry holds both characters of a key, so 'a' and 'A' share scan code 0x1E.
struct KeyCap {
  std::uint8_t scan_code;
  char plain;
  char shifted;
};

// Every key of the US layout that types a printable character.
constexpr std::array<KeyCap, 48> kUsKeys = {{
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

int ScanCodeOf(char c) {
  for (const KeyCap& key : kUsKeys) {
    if (key.plain == c || key.shifted == c) {
      return key.scan_code;
    }
  }
  // No entry in the table has scan code 0, so 0 can stand for "no key types this".
  return 0;
}

}  // namespace

std::uint16_t BiosCodeForChar(char c) {
  const int scan_code = ScanCodeOf(c);
  if (scan_code == 0) {
    return 0;
  }
  // The low byte keeps the case: 'a' gives 0x1E61, 'A' gives 0x1E41.
  return static_cast<std::uint16_t>(scan_code << 8 | static_cast<unsigned char>(c));
}

std::uint16_t BiosCodeForCtrl(char letter) {
  // std::toupper is undefined for negative values other than EOF, hence the inner cast to unsigned
  // char.
  const unsigned char upper =
      static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(letter)));
  if (upper < 'A' || upper > 'Z') {
    return 0;
  }
  // Each of 'A'..'Z' is in the table, so the search succeeds here; 'c' becomes 'C', 0x2E and 3,
  // giving 0x2E03.
  return static_cast<std::uint16_t>(ScanCodeOf(static_cast<char>(upper)) << 8 | (upper - 'A' + 1));
}

}  // namespace platform
