// The picture that is shown: the graphics frame as it is, or in text mode the
// 80 x 25 cells drawn with the 8 x 14 font (foreground in an attribute's low
// nibble, background in its high nibble).
#pragma once

#include <array>
#include <cstdint>

#include "platform/screen.h"

namespace platform {

struct Rgb {
  uint8_t red, green, blue;
};

// The 16 colours of the old colour display.
inline constexpr std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

struct Frame {
  uint8_t pixels[kScreenHeight][kScreenWidth];
};

// The text cursor is an underline over the two lowest pixel rows of its cell.
inline constexpr int kCursorFirstRow = 12;

// Composes what the screen shows. In text mode showCursor draws the cursor
// (when it is on a visible row) in its cell's foreground colour.
void composeFrame(const Screen& screen, bool showCursor, Frame& frame);

}  // namespace platform
