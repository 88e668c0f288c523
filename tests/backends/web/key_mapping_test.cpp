// Browser key presses to BIOS codes: the window's rules on the browser's key names, for the
// keys a real keyboard test cannot easily type (other layouts, AltGr) and the named keys.
#include "backends/web/key_mapping.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Case {
  const char* what;
  web::KeyPress press;
  std::optional<std::uint16_t> code;
};

TEST(WebKeyMapping, KeysGiveTheWindowsCodes) {
  const Case cases[] = {
      {"a letter", {.key = "a", .code = "KeyA"}, 0x1E61},
      {"a capital", {.key = "A", .code = "KeyA"}, 0x1E41},
      {"space", {.key = " ", .code = "Space"}, 0x3920},
      {"a shifted digit", {.key = "!", .code = "Digit1"}, 0x0221},
      {"Enter", {.key = "Enter", .code = "Enter"}, 0x1C0D},
      {"keypad Enter", {.key = "Enter", .code = "NumpadEnter"}, 0x1C0D},
      {"Backspace", {.key = "Backspace", .code = "Backspace"}, 0x0E08},
      {"Tab", {.key = "Tab", .code = "Tab"}, 0x0F09},
      {"Escape", {.key = "Escape", .code = "Escape"}, 0x011B},
      {"Ctrl+Q", {.key = "q", .code = "KeyQ", .ctrl = true}, 0x1011},
      {"Ctrl+Shift+Q", {.key = "Q", .code = "KeyQ", .ctrl = true}, 0x1011},
      // A French layout's A key sits where Q is on a US keyboard: the letter counts.
      {"Ctrl and the layout's letter", {.key = "a", .code = "KeyQ", .ctrl = true}, 0x1E01},
      // A layout without Latin letters: the key's position gives the letter.
      {"Ctrl on a Cyrillic key", {.key = "\xD0\xB9", .code = "KeyQ", .ctrl = true}, 0x1011},
      // AltGr is Ctrl+Alt on some systems and types characters, which count as typed text.
      {"AltGr typing a character", {.key = "@", .code = "KeyQ", .ctrl = true, .alt = true}, 0x0340},
      {"Ctrl and a digit", {.key = "1", .code = "Digit1", .ctrl = true}, std::nullopt},
      {"a named key", {.key = "Shift", .code = "ShiftLeft"}, std::nullopt},
      {"an arrow", {.key = "ArrowLeft", .code = "ArrowLeft"}, std::nullopt},
      // A French layout's é key; a dead key and the letter it made; AltGr's ß: the code page's
      // byte, with no scan code.
      {"an accented letter", {.key = "é", .code = "Digit2"}, 0x0082},
      {"a dead key", {.key = "Dead", .code = "BracketLeft"}, std::nullopt},
      {"the letter after a dead key", {.key = "ä", .code = "KeyA"}, 0x0084},
      {"AltGr typing ß", {.key = "ß", .code = "KeyS", .ctrl = true, .alt = true}, 0x00E1},
      {"½", {.key = "½", .code = "Digit5"}, 0x00AB},
      // What the code page lacks, and the control codes its pictures stand for, give nothing.
      {"the euro sign", {.key = "€", .code = "KeyE", .ctrl = true, .alt = true}, std::nullopt},
      {"ø", {.key = "ø", .code = "Semicolon"}, std::nullopt},
      {"an emoji", {.key = "😀", .code = ""}, std::nullopt},
      {"the picture of a control code", {.key = "☺", .code = ""}, std::nullopt},
      {"two characters", {.key = "éa", .code = ""}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(web::KeyCode(c.press), c.code) << c.what;
  }
}

}  // namespace
