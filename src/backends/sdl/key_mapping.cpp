// SDL's key names in the terms of the shared key rules.
#include "backends/sdl/key_mapping.h"

#include "backends/common/key_rules.h"

namespace sdl {

namespace {

// The main Enter and the keypad's count as one key, both for the key's code and for the Alt+Enter
// toggle.
bool IsEnter(SDL_Keycode sym) {
  return sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
}

std::optional<backends::NamedKey> NamedKeyOf(SDL_Keycode sym) {
  if (IsEnter(sym)) {
    return backends::NamedKey::kEnter;
  }
  switch (sym) {
    case SDLK_BACKSPACE:
      return backends::NamedKey::kBackspace;
    case SDLK_TAB:
      return backends::NamedKey::kTab;
    case SDLK_ESCAPE:
      return backends::NamedKey::kEscape;
    default:
      return std::nullopt;
  }
}

// The letter the user's layout gives the key, in upper case even without Shift, as the keycode
// ignores modifiers: SDLK_c is 2 past SDLK_a, so 'C'. A key whose keycode is not a to z gives
// nothing.
std::optional<char> LayoutLetterOf(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
    return static_cast<char>('A' + (key.sym - SDLK_a));
  }
  return std::nullopt;
}

// The letter at the key's place on a US keyboard, whatever the layout. The two letters can differ:
// on a French AZERTY layout the key that types a gives 'A' above and 'Q' here.
std::optional<char> PositionLetterOf(const SDL_Keysym& key) {
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('A' + (key.scancode - SDL_SCANCODE_A));
  }
  return std::nullopt;
}

// KMOD_CTRL holds the bits of both Ctrl keys, so a test for any bit lets either one count.
bool Ctrl(Uint16 modifiers) {
  return (modifiers & KMOD_CTRL) != 0;
}

bool Alt(Uint16 modifiers) {
  return (modifiers & KMOD_ALT) != 0;
}

}  // namespace

bool IsFullScreenToggle(const SDL_Keysym& key) {
  return IsEnter(key.sym) && Alt(key.mod);
}

bool IsScreenshotKey(const SDL_Keysym& key) {
  return key.sym == SDLK_F12;
}

std::optional<std::uint16_t> KeyDownCode(const SDL_Keysym& key) {
  return backends::KeyDownCode({.named = NamedKeyOf(key.sym),
                                .layout_letter = LayoutLetterOf(key),
                                .position_letter = PositionLetterOf(key),
                                .ctrl = Ctrl(key.mod),
                                .alt = Alt(key.mod)});
}

std::vector<std::uint16_t> TextCodes(const char* utf8, Uint16 modifiers) {
  return backends::TextCodes(utf8, Ctrl(modifiers), Alt(modifiers));
}

}  // namespace sdl
