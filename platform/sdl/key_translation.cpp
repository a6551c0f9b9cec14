#include "platform/sdl/key_translation.h"

#include "platform/keys.h"

namespace platform {

namespace {

// F1..F10 alone, with Shift, with Ctrl and with Alt: scan codes 59, 84, 94
// and 104 onwards. F11 alone, with Shift, Ctrl and Alt: 0x85, 0x87, 0x89,
// 0x8B.
uint16_t functionKeyCode(SDL_Keycode sym, bool shift, bool ctrl, bool alt) {
  if (sym == SDLK_F11) return makeKey(0, alt ? 0x8B : ctrl ? 0x89 : shift ? 0x87 : 0x85);
  const int offset = static_cast<int>(sym - SDLK_F1);
  const int first = alt ? 104 : ctrl ? 94 : shift ? 84 : kScanF1;
  return makeKey(0, static_cast<uint8_t>(first + offset));
}

// Ctrl with a key that gives no text: the arrows and the keys above them.
uint16_t ctrlMoveKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LEFT:
      return makeKey(0, 0x73);
    case SDLK_RIGHT:
      return makeKey(0, 0x74);
    case SDLK_END:
      return makeKey(0, 0x75);
    case SDLK_PAGEDOWN:
      return makeKey(0, 0x76);
    case SDLK_HOME:
      return makeKey(0, 0x77);
    case SDLK_PAGEUP:
      return makeKey(0, 0x84);
    case SDLK_UP:
      return makeKey(0, 0x8D);
    case SDLK_DOWN:
      return makeKey(0, 0x91);
    case SDLK_INSERT:
      return makeKey(0, 0x92);
    case SDLK_DELETE:
      return makeKey(0, 0x93);
    default:
      return 0;
  }
}

// The keypad's digit keys as the keys printed under them (8 Up, 2 Down, ...),
// which they are while NumLock and Shift are both off or both on; otherwise
// they type their digit (as text input). 0 for other keys.
uint16_t keypadMoveKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_8:
      return kKeyUp;
    case SDLK_KP_2:
      return kKeyDown;
    case SDLK_KP_4:
      return kKeyLeft;
    case SDLK_KP_6:
      return kKeyRight;
    case SDLK_KP_7:
      return kKeyHome;
    case SDLK_KP_1:
      return kKeyEnd;
    case SDLK_KP_9:
      return kKeyPageUp;
    case SDLK_KP_3:
      return kKeyPageDown;
    case SDLK_KP_0:
      return kKeyInsert;
    case SDLK_KP_PERIOD:
      return kKeyDelete;
    default:
      return 0;
  }
}

}  // namespace

uint16_t keyForKeyDown(const SDL_Keysym& key) {
  const bool shift = key.mod & KMOD_SHIFT;
  const bool ctrl = key.mod & KMOD_CTRL;
  const bool alt = key.mod & KMOD_ALT;
  if ((key.sym >= SDLK_F1 && key.sym <= SDLK_F10) || key.sym == SDLK_F11) {
    return functionKeyCode(key.sym, shift, ctrl, alt);
  }
  if (alt) return 0;
  if (ctrl) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return ctrlKey(static_cast<char>(key.sym));
    return ctrlMoveKey(key.sym);
  }
  const bool numLock = key.mod & KMOD_NUM;
  if (numLock == shift) {
    if (const uint16_t code = keypadMoveKey(key.sym)) return code;
  }
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyEnter;
    case SDLK_ESCAPE:
      return kKeyEsc;
    case SDLK_TAB:
      // Shift+Tab is a key of its own: character 0, the Tab key's scan code.
      return shift ? makeKey(0, 0x0F) : kKeyTab;
    case SDLK_BACKSPACE:
      return kKeyBackspace;
    case SDLK_UP:
      return kKeyUp;
    case SDLK_DOWN:
      return kKeyDown;
    case SDLK_LEFT:
      return kKeyLeft;
    case SDLK_RIGHT:
      return kKeyRight;
    case SDLK_HOME:
      return kKeyHome;
    case SDLK_END:
      return kKeyEnd;
    case SDLK_PAGEUP:
      return kKeyPageUp;
    case SDLK_PAGEDOWN:
      return kKeyPageDown;
    case SDLK_INSERT:
      return kKeyInsert;
    case SDLK_DELETE:
      return kKeyDelete;
    default:
      return 0;
  }
}

std::vector<uint16_t> keysForText(std::string_view text) {
  std::vector<uint16_t> keys;
  for (char c : text) {
    auto character = static_cast<uint8_t>(c);
    if (character >= 32 && character < 127) keys.push_back(keyForCharacter(character));
  }
  return keys;
}

}  // namespace platform
