/*
 * Checks how SDL keyboard events become 16-bit key codes made of a character and a scan code.
 * Input comes by two ways: keyForKeyDown handles keys that give no text, and keysForText handles
 * typed characters. Each must leave the other's keys alone, or one press would count twice; a
 * result of 0 means that the key press gives no code.
 */
#include "platform/sdl/key_translation.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace platform {
namespace {

// The other fields stay zero, SDL's scancode among them, so a case is decided by sym and mod
// alone.
SDL_Keysym keysym(SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.sym = sym;
  key.mod = mod;
  return key;
}

TEST(KeyTranslation, KeysWithoutText) {
  struct Case {
    SDL_Keysym key;
    uint16_t code;
  };
  // Ctrl with a letter gives its place in the alphabet as character: d is 4, s is 19. F1 to F10
  // run on from a base set by the modifier: 59 plain, 84 with Shift, 94 with Ctrl, so Shift+F10 is
  // 84 + 9 = 93.
  const Case cases[] = {
      {keysym(SDLK_RETURN), kKeyEnter},
      {keysym(SDLK_KP_ENTER), kKeyEnter},
      {keysym(SDLK_ESCAPE), kKeyEsc},
      {keysym(SDLK_TAB), kKeyTab},
      {keysym(SDLK_BACKSPACE), kKeyBackspace},
      {keysym(SDLK_LEFT), makeKey(0, 0x4B)},
      {keysym(SDLK_F1), makeKey(0, 59)},
      {keysym(SDLK_F10), makeKey(0, 68)},
      {keysym(SDLK_DELETE), makeKey(0, 0x53)},
      {keysym(SDLK_d, KMOD_LCTRL), makeKey(4, 0x20)},
      {keysym(SDLK_s, KMOD_RCTRL), makeKey(19, 0x1F)},
      // Keys with character 0 and scan codes of their own.
      {keysym(SDLK_F11), makeKey(0, 0x85)},
      {keysym(SDLK_F1, KMOD_LSHIFT), makeKey(0, 84)},
      {keysym(SDLK_F10, KMOD_RSHIFT), makeKey(0, 93)},
      {keysym(SDLK_F1, KMOD_LCTRL), makeKey(0, 94)},
      {keysym(SDLK_F10, KMOD_LALT), makeKey(0, 113)},
      {keysym(SDLK_F11, KMOD_LSHIFT), makeKey(0, 0x87)},
      {keysym(SDLK_TAB, KMOD_LSHIFT), makeKey(0, 0x0F)},
      {keysym(SDLK_LEFT, KMOD_LCTRL), makeKey(0, 0x73)},
      {keysym(SDLK_PAGEUP, KMOD_RCTRL), makeKey(0, 0x84)},
      // The keypad moves while NumLock and Shift are both off or both on;
      // otherwise its digit comes as text.
      {keysym(SDLK_KP_8), kKeyUp},
      {keysym(SDLK_KP_2), kKeyDown},
      {keysym(SDLK_KP_4), kKeyLeft},
      {keysym(SDLK_KP_PERIOD), kKeyDelete},
      {keysym(SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT), kKeyUp},
      {keysym(SDLK_KP_8, KMOD_NUM), 0},
      {keysym(SDLK_KP_2, KMOD_LSHIFT), 0},
      {keysym(SDLK_KP_5), 0},
      // Printable keys come as text; keys the system has no code for give none.
      {keysym(SDLK_a), 0},
      {keysym(SDLK_SPACE), 0},
      {keysym(SDLK_LSHIFT), 0},
      {keysym(SDLK_1, KMOD_LCTRL), 0},
      {keysym(SDLK_x, KMOD_LALT), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(keyForKeyDown(c.key), c.code) << c.key.sym;
}

TEST(KeyTranslation, TextGivesPrintableAsciiOnly) {
  EXPECT_EQ(keysForText("a Z~"), (std::vector<uint16_t>{makeKey('a', 0x1E), makeKey(' ', 0x39),
                                                        makeKey('Z', 0x2C), makeKey('~', 0x29)}));
  // These two bytes are one UTF-8 letter outside ASCII; neither may come through as a key of its
  // own.
  EXPECT_EQ(keysForText("\xC3\xA4"), (std::vector<uint16_t>{}));
}

}  // namespace
}  // namespace platform
