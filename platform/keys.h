// 16-bit key codes: character code in the low byte, PC scan code in the high.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEsc = 27;
inline constexpr uint8_t kSpace = 32;
inline constexpr uint8_t kCtrlD = 4;
inline constexpr uint8_t kCtrlS = 19;

inline constexpr uint8_t kScanUp = 0x48;
inline constexpr uint8_t kScanDown = 0x50;
inline constexpr uint8_t kScanLeft = 0x4B;
inline constexpr uint8_t kScanRight = 0x4D;
inline constexpr uint8_t kScanF1 = 59;  // F1..F10 are 59..68
inline constexpr uint8_t kScanF10 = 68;
inline constexpr uint8_t kScanHome = 0x47;
inline constexpr uint8_t kScanPageUp = 0x49;
inline constexpr uint8_t kScanEnd = 0x4F;
inline constexpr uint8_t kScanPageDown = 0x51;
inline constexpr uint8_t kScanInsert = 0x52;
inline constexpr uint8_t kScanDelete = 0x53;

inline constexpr uint8_t characterCode(uint16_t key) {
  return key & 0xFF;
}
inline constexpr uint8_t scanCode(uint16_t key) {
  return key >> 8;
}
inline constexpr uint16_t makeKey(uint8_t character, uint8_t scan) {
  return static_cast<uint16_t>(scan << 8 | character);
}

// Whole key codes as the keyboard delivers them.
inline constexpr uint16_t kKeyEnter = makeKey(kEnter, 0x1C);
inline constexpr uint16_t kKeyEsc = makeKey(kEsc, 0x01);
inline constexpr uint16_t kKeyTab = makeKey(kTab, 0x0F);
inline constexpr uint16_t kKeyBackspace = makeKey(kBackspace, 0x0E);
inline constexpr uint16_t kKeySpace = makeKey(kSpace, 0x39);
inline constexpr uint16_t kKeyUp = makeKey(0, kScanUp);
inline constexpr uint16_t kKeyDown = makeKey(0, kScanDown);
inline constexpr uint16_t kKeyLeft = makeKey(0, kScanLeft);
inline constexpr uint16_t kKeyRight = makeKey(0, kScanRight);
inline constexpr uint16_t kKeyHome = makeKey(0, kScanHome);
inline constexpr uint16_t kKeyEnd = makeKey(0, kScanEnd);
inline constexpr uint16_t kKeyPageUp = makeKey(0, kScanPageUp);
inline constexpr uint16_t kKeyPageDown = makeKey(0, kScanPageDown);
inline constexpr uint16_t kKeyInsert = makeKey(0, kScanInsert);
inline constexpr uint16_t kKeyDelete = makeKey(0, kScanDelete);

// Scan code of the key that types the character on a US keyboard (0 when no
// key does). Letters of either case, digits and punctuation share their
// key's scan code with the shifted character.
uint8_t scanCodeOfCharacter(uint8_t character);
// The key code that typing the character gives: printable characters,
// Enter (13), Esc (27), Tab (9), Backspace (8) and the other control
// characters 1..26 as Ctrl-letters.
uint16_t keyForCharacter(uint8_t character);
// Ctrl with a letter (either case): character 1..26, the letter's scan code.
uint16_t ctrlKey(char letter);
// Function key F1..F10: character 0, scan code 59..68.
uint16_t functionKey(int number);

}  // namespace platform
