// SDL keyboard input to BIOS key codes, by the rules every backend shares. Typed characters
// come from text input, so Shift and the user's layout apply; Ctrl+letter, Enter, Backspace,
// Tab and Escape come from the key itself. A press therefore reaches the program once: a
// letter's key-down gives nothing.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace sdl {

// The code a key-down gives, or nothing when the key types text (or means nothing here).
std::optional<std::uint16_t> KeyDownCode(const SDL_Keysym& key);

// Alt+Enter, which the window keeps for itself to switch full screen.
bool IsFullScreenToggle(const SDL_Keysym& key);

// F12, with any modifiers, which the window keeps for itself to save a screenshot.
bool IsScreenshotKey(const SDL_Keysym& key);

// The codes of the characters of a text-input event. `modifiers` are those held at the
// time: with Ctrl (and not Alt, which some layouts use with Ctrl to type characters) the
// key-down already gave the Ctrl code, so the text gives nothing. Text input carries what
// the layout, dead keys, compose and input methods made; each character is given as its
// code page 437 byte, and one the code page lacks gives nothing.
std::vector<std::uint16_t> TextCodes(const char* utf8, Uint16 modifiers);

}  // namespace sdl
