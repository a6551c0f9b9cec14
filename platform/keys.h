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
inline constexpr uint8_t kScanF1 = 59;   // F1..F10 are 59..68
inline constexpr uint8_t kScanF10 = 68;

inline constexpr uint8_t characterCode(uint16_t key) { return key & 0xFF; }
inline constexpr uint8_t scanCode(uint16_t key) { return key >> 8; }
inline constexpr uint16_t makeKey(uint8_t character, uint8_t scan) {
  return static_cast<uint16_t>(scan << 8 | character);
}

}  // namespace platform
