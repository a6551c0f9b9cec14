/*
 * Applies text to the screen's cell array one character at a time, with the cursor and the
 * attribute kept in the Screen. The write functions all end in putCharacter, which handles control
 * codes, stores the cell and advances the cursor. Moving below the last row only records the
 * position; scrolling waits for the next printed character. The functions that read cells back
 * share one bounds check, so a position off the screen gives an empty string or 0.
 */
#include "platform/console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/format_text.h"

namespace platform {

namespace {

void scrollUp(Screen& screen) {
  // The source and target rows overlap, hence memmove and not memcpy.
  std::memmove(&screen.cells[0], &screen.cells[1],
               sizeof(TextCell) * kTextColumns * (kTextRows - 1));
  for (TextCell& cell : screen.cells[kTextRows - 1]) cell = TextCell{' ', screen.attribute};
}

void putCharacter(Screen& screen, uint8_t character) {
  switch (character) {
    case 7:
      return;
    case 8:
      if (screen.cursorColumn > 1) --screen.cursorColumn;
      return;
    case 13:
      screen.cursorColumn = 1;
      return;
    case 10:
      screen.cursorColumn = 1;
      // The row may pass 26 here: three line feeds from row 25 give row 28, and the next printed
      // character scrolls three times and lands on row 25.
      ++screen.cursorRow;
      return;
    default:
      break;
  }
  // The cursor fields are plain data; keep a write inside the cells whatever they hold.
  screen.cursorColumn = std::clamp(screen.cursorColumn, 1, kTextColumns);
  screen.cursorRow = std::max(screen.cursorRow, 1);
  if (screen.cursorRow > kTextRows) {
    // After kTextRows scrolls every row is blank, so the cap bounds the work for a huge row
    // without changing the result.
    int scrolls = std::min(screen.cursorRow - kTextRows, kTextRows);
    for (int i = 0; i < scrolls; ++i) scrollUp(screen);
    screen.cursorRow = kTextRows;
  }
  screen.cells[screen.cursorRow - 1][screen.cursorColumn - 1] =
      TextCell{character, screen.attribute};
  if (++screen.cursorColumn > kTextColumns) {
    screen.cursorColumn = 1;
    ++screen.cursorRow;
  }
}

const TextCell* cellAt(const Screen& screen, int column, int row) {
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return nullptr;
  return &screen.cells[row - 1][column - 1];
}

}  // namespace

void clearScreen(Screen& screen) {
  for (auto& row : screen.cells) {
    for (TextCell& cell : row) cell = TextCell{' ', screen.attribute};
  }
  screen.cursorColumn = 1;
  screen.cursorRow = 1;
}

void gotoXY(Screen& screen, int column, int row) {
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows + 1) return;
  screen.cursorColumn = column;
  screen.cursorRow = row;
}

void setAttribute(Screen& screen, uint8_t attribute) {
  screen.attribute = attribute;
}

void writeText(Screen& screen, std::string_view text) {
  for (char character : text) putCharacter(screen, static_cast<uint8_t>(character));
}

void writeFormatted(Screen& screen, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string text = formatTextV(format, arguments);
  va_end(arguments);
  writeText(screen, text);
}

void writeChar(Screen& screen, char character) {
  putCharacter(screen, static_cast<uint8_t>(character));
}

std::string rowText(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= kTextColumns; ++column) {
    const TextCell* cell = cellAt(screen, column, row);
    // A row outside 1..25 fails at the first column, so the result is empty.
    if (!cell) return text;
    text += static_cast<char>(cell->character);
  }
  return text;
}

uint8_t cellCharacter(const Screen& screen, int column, int row) {
  const TextCell* cell = cellAt(screen, column, row);
  return cell ? cell->character : 0;
}

uint8_t cellAttribute(const Screen& screen, int column, int row) {
  const TextCell* cell = cellAt(screen, column, row);
  return cell ? cell->attribute : 0;
}

}  // namespace platform
