#include "platform/sdl/key_translation.h"

#include "platform/keys.h"

namespace platform {

uint16_t keyForKeyDown(const SDL_Keysym& key) {
  bool ctrl = key.mod & KMOD_CTRL;
  bool alt = key.mod & KMOD_ALT;
  if (alt) return 0;
  if (ctrl) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return ctrlKey(static_cast<char>(key.sym));
    return 0;
  }
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyEnter;
    case SDLK_ESCAPE:
      return kKeyEsc;
    case SDLK_TAB:
      return kKeyTab;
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
      break;
  }
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) {
    return functionKey(static_cast<int>(key.sym - SDLK_F1) + 1);
  }
  return 0;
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
