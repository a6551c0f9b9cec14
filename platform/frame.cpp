/*
 * Turns a Screen into a Frame that holds one colour number per pixel. Graphics mode is a plain
 * copy. Text mode draws every cell first and the cursor last, because drawing its cell afterwards
 * would wipe the cursor out.
 */
#include "platform/frame.h"

#include <cstring>

#include "platform/fonts.h"

namespace platform {

namespace {

void drawCell(const TextCell& cell, int column, int row, Frame& frame) {
  uint8_t foreground = cell.attribute & 0x0F;
  // Attribute 0x1E, for example, gives foreground 14 on background 1.
  uint8_t background = cell.attribute >> 4;
  const uint8_t* glyph = kFont8x14[cell.character];
  for (int y = 0; y < kTextCellHeight; ++y) {
    uint8_t* line = &frame.pixels[row * kTextCellHeight + y][column * kTextCellWidth];
    for (int x = 0; x < kTextCellWidth; ++x) {
      line[x] = (glyph[y] & (0x80 >> x)) ? foreground : background;
    }
  }
}

}  // namespace

void composeFrame(const Screen& screen, bool showCursor, Frame& frame) {
  if (screen.mode == Mode::graphics) {
    std::memcpy(frame.pixels, screen.pixels, sizeof frame.pixels);
    return;
  }
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      drawCell(screen.cells[row][column], column, row, frame);
    }
  }
  int column = screen.cursorColumn - 1;
  int row = screen.cursorRow - 1;
  // Cursor row 26, the hidden position, has become 25 here and fails the row test.
  if (!showCursor || column < 0 || column >= kTextColumns || row < 0 || row >= kTextRows) return;
  uint8_t colour = screen.cells[row][column].attribute & 0x0F;
  for (int y = kCursorFirstRow; y < kTextCellHeight; ++y) {
    std::memset(&frame.pixels[row * kTextCellHeight + y][column * kTextCellWidth], colour,
                kTextCellWidth);
  }
}

}  // namespace platform
