// SDL keyboard events to the 16-bit key codes (character low byte, PC scan
// code high byte).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// Key code of a key press that gives no text, as the PC keyboard gives it:
// Enter, Esc, Tab, Backspace, arrows, Home, End, PgUp, PgDn, Ins, Del (also
// on the keypad while it does not type digits), F1..F11 alone and with
// Shift, Ctrl or Alt, Shift+Tab, Ctrl with a letter, an arrow or one of the
// keys above the arrows; 0 for every other key (printable keys arrive as
// text input).
uint16_t keyForKeyDown(const SDL_Keysym& key);
// Key codes of the characters of a text input event (UTF-8); only the
// printable ASCII characters give keys.
std::vector<uint16_t> keysForText(std::string_view text);

}  // namespace platform
