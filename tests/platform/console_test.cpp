/*
 * Checks the text screen as a grid of 80 x 25 cells, each with a character and an attribute, at
 * positions counted from 1. Each test builds its own Screen, moves the cursor and writes, then
 * reads back rows, cells and cursor. Order matters, since a write starts where the cursor was left
 * and uses the attribute last set. Row 26 is a hidden resting place below the last row.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// rowText gives a visible row with its trailing blanks, so expected text must be filled up to
// kTextColumns.
std::string padded(std::string text) {
  text.resize(kTextColumns, ' ');
  return text;
}

TEST(Console, ClearBlanksInCurrentAttributeAndHomesCursor) {
  Screen screen;
  writeText(screen, "junk");
  gotoXY(screen, 40, 12);
  setAttribute(screen, 0x71);
  clearScreen(screen);
  EXPECT_EQ(screen.cursorColumn, 1);
  EXPECT_EQ(screen.cursorRow, 1);
  for (int row = 1; row <= kTextRows; ++row) {
    EXPECT_EQ(rowText(screen, row), padded(""));
    EXPECT_EQ(cellAttribute(screen, 80, row), 0x71);
  }
}

TEST(Console, WritesInAttributeAndWrapsAtColumn80) {
  Screen screen;
  setAttribute(screen, 15);
  gotoXY(screen, 79, 3);
  writeText(screen, "abc");
  EXPECT_EQ(cellCharacter(screen, 79, 3), 'a');
  EXPECT_EQ(cellCharacter(screen, 80, 3), 'b');
  EXPECT_EQ(cellCharacter(screen, 1, 4), 'c');
  EXPECT_EQ(cellAttribute(screen, 1, 4), 15);
  // The cell after the last character written keeps 7: setAttribute changes later writes, not
  // cells already on the screen.
  EXPECT_EQ(cellAttribute(screen, 2, 4), 7);
  EXPECT_EQ(screen.cursorColumn, 2);
  EXPECT_EQ(screen.cursorColumn, 2);
  EXPECT_EQ(screen.cursorRow, 4);
}

TEST(Console, FillingRow25ScrollsOnlyWhenTheNextCharacterComes) {
  Screen screen;
  gotoXY(screen, 1, 1);
  writeText(screen, "first");
  gotoXY(screen, 1, 2);
  writeText(screen, "second");
  gotoXY(screen, 1, 25);
  writeText(screen, std::string(80, 'z'));
  EXPECT_EQ(rowText(screen, 1), padded("first"));
  // The 80th character leaves the cursor on the hidden row, so a full bottom line stays in place
  // until more text comes.
  EXPECT_EQ(screen.cursorRow, 26);

  setAttribute(screen, 0x12);
  writeText(screen, "n");
  EXPECT_EQ(rowText(screen, 1), padded("second"));
  EXPECT_EQ(rowText(screen, 24), std::string(80, 'z'));
  EXPECT_EQ(rowText(screen, 25), padded("n"));
  EXPECT_EQ(cellAttribute(screen, 80, 25), 0x12);
  EXPECT_EQ(screen.cursorColumn, 2);
  EXPECT_EQ(screen.cursorRow, 25);

  writeText(screen, "\n\ny");  // two line feeds below the last row scroll twice
  EXPECT_EQ(rowText(screen, 23), padded("n"));
  EXPECT_EQ(rowText(screen, 24), padded(""));
  EXPECT_EQ(rowText(screen, 25), padded("y"));
}

TEST(Console, ControlCodes) {
  Screen screen;
  gotoXY(screen, 5, 10);
  // From column 5, the line feed also returns to column 1; then the carriage return lets X replace
  // c, and code 7 takes no cell.
  writeText(screen, "ab\ncd\r\x07X");
  EXPECT_EQ(rowText(screen, 10), padded("    ab"));
  EXPECT_EQ(rowText(screen, 11), padded("Xd"));
  writeText(screen, "\x1b");  // Esc is echoed with its glyph
  EXPECT_EQ(cellCharacter(screen, 2, 11), 27);
}

TEST(Console, EchoedBackspaceErasesAndStopsAtColumn1) {
  Screen screen;
  gotoXY(screen, 10, 5);
  writeText(screen, "12");
  // The std::string leaves out the literal's closing NUL, which a loop over the bare array would
  // also write.
  for (char c : std::string("\b \b")) writeChar(screen, c);
  EXPECT_EQ(rowText(screen, 5), padded("         1"));
  EXPECT_EQ(screen.cursorColumn, 11);
  gotoXY(screen, 1, 5);
  writeChar(screen, '\b');
  EXPECT_EQ(screen.cursorColumn, 1);
  EXPECT_EQ(screen.cursorRow, 5);
}

TEST(Console, FormattedWriteBehavesAsPrintf) {
  Screen screen;
  writeFormatted(screen, "%s|%d|%-6s|%.2f|%.4f", "ab", -12, "N1", 3.14159, 2.718281828);
  EXPECT_EQ(rowText(screen, 1), padded("ab|-12|N1    |3.14|2.7183"));
  std::string longText(200, 'q');
  writeFormatted(screen, "%s", longText.c_str());
  // The first write took 25 columns, so 225 characters are out: two rows of 80 and 65 more, with
  // the cursor next at column 66.
  EXPECT_EQ(screen.cursorColumn, 66);
  EXPECT_EQ(screen.cursorRow, 3);
}

TEST(Console, GotoAcceptsTheHiddenRowAndIgnoresOutsidePositions) {
  Screen screen;
  gotoXY(screen, 1, 26);
  EXPECT_EQ(screen.cursorRow, 26);
  for (auto [column, row] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 27}}) {
    gotoXY(screen, column, row);
    EXPECT_EQ(screen.cursorColumn, 1);
    EXPECT_EQ(screen.cursorRow, 26);
  }
  EXPECT_EQ(rowText(screen, 26), "");
  EXPECT_EQ(cellAttribute(screen, 81, 1), 0);
}

}  // namespace
}  // namespace platform
