// Which SDL keys become which BIOS codes.
#include "backends/sdl/key_mapping.h"

#include "platform/bios_keys.h"

namespace sdl {

namespace {

bool CtrlWithoutAlt(Uint16 modifiers) {
  return (modifiers & KMOD_CTRL) != 0 && (modifiers & KMOD_ALT) == 0;
}

bool IsEnter(SDL_Keycode sym) {
  return sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
}

// The letter of a key, by its meaning in the user's layout, else (for layouts without Latin
// letters) by its position.
std::optional<char> LetterOf(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
    return static_cast<char>('A' + (key.sym - SDLK_a));
  }
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('A' + (key.scancode - SDL_SCANCODE_A));
  }
  return std::nullopt;
}

}  // namespace

bool IsFullScreenToggle(const SDL_Keysym& key) {
  return IsEnter(key.sym) && (key.mod & KMOD_ALT) != 0;
}

bool IsScreenshotKey(const SDL_Keysym& key) {
  return key.sym == SDLK_F12;
}

std::optional<std::uint16_t> KeyDownCode(const SDL_Keysym& key) {
  if (IsEnter(key.sym)) {
    return platform::kEnterKey;
  }
  switch (key.sym) {
    case SDLK_BACKSPACE:
      return platform::kBackspaceKey;
    case SDLK_TAB:
      return platform::kTabKey;
    case SDLK_ESCAPE:
      return platform::kEscapeKey;
    default:
      break;
  }
  if (CtrlWithoutAlt(key.mod)) {
    if (std::optional<char> letter = LetterOf(key)) {
      return platform::BiosCodeForCtrl(*letter);
    }
  }
  return std::nullopt;
}

std::vector<std::uint16_t> TextCodes(const char* utf8, Uint16 modifiers) {
  std::vector<std::uint16_t> codes;
  if (CtrlWithoutAlt(modifiers)) {
    return codes;
  }
  // Every byte of a multi-byte UTF-8 character is 0x80 or above, so taking the bytes one at
  // a time keeps exactly the ASCII characters.
  for (const char* c = utf8; *c != '\0'; ++c) {
    if (const std::uint16_t code = platform::BiosCodeForChar(*c); code != 0) {
      codes.push_back(code);
    }
  }
  return codes;
}

}  // namespace sdl
