/*
 * Checks the glyph tables and the frame that composeFrame paints from a Screen. Text mode turns
 * each cell into 8 x 14 pixels, with the low half of the attribute as foreground and the high half
 * as background, while graphics mode passes the Screen's own pixels on. The tests prepare a
 * Screen, compose it, then compare single pixels or the set of colours within a cell.
 */
#include "platform/frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "platform/console.h"
#include "platform/fonts.h"

namespace platform {
namespace {

// Colours found in a cell's 8 x 14 pixels.
std::set<int> cellColours(const Frame& frame, int column, int row, int firstLine = 0,
                          int lastLine = kTextCellHeight - 1) {
  std::set<int> colours;
  for (int y = firstLine; y <= lastLine; ++y) {
    for (int x = 0; x < kTextCellWidth; ++x) {
      // Cells count from 1 and pixels from 0: cell (80, 25) starts at x = 79 x 8 = 632, y = 24 x
      // 14 = 336.
      colours.insert(frame.pixels[(row - 1) * 14 + y][(column - 1) * 8 + x]);
    }
  }
  return colours;
}

TEST(Fonts, CodePage437ShapesWhereTheSystemNeedsThem) {
  for (int row = 0; row < 14; ++row) EXPECT_EQ(kFont8x14[219][row], 0xFF);
  for (int row = 0; row < 8; ++row) EXPECT_EQ(kFont8x8[219][row], 0xFF);
  for (int row = 0; row < 8; ++row) EXPECT_EQ(kFont8x8[0x20][row], 0);
  // The horizontal box line (196) is one full row and nothing else.
  int fullRows = 0, otherRows = 0;
  // Blank rows add 0 to otherRows, so only a partly set row would make it differ from 0.
  for (int row = 0; row < 14; ++row) {
    (kFont8x14[196][row] == 0xFF ? fullRows : otherRows) += kFont8x14[196][row] != 0;
  }
  EXPECT_EQ(fullRows, 1);
  EXPECT_EQ(otherRows, 0);
  // Letters differ from each other (the table is not one repeated glyph).
  EXPECT_NE(std::memcmp(kFont8x8[0x41], kFont8x8[0x42], 8), 0);
  EXPECT_NE(std::memcmp(kFont8x14[0x41], kFont8x14[0x42], 14), 0);
}

TEST(Frame, TextCellsUseForegroundAndBackgroundNibbles) {
  auto screen = std::make_unique<Screen>();
  auto frame = std::make_unique<Frame>();
  setAttribute(*screen, 0x71);
  gotoXY(*screen, 80, 25);
  writeText(*screen, "\xDB");
  gotoXY(*screen, 1, 1);
  writeText(*screen, "A");
  // Parks the cursor on the hidden row, so that its underline adds no colour to the cells checked
  // below.
  gotoXY(*screen, 1, 26);
  composeFrame(*screen, true, *frame);
  EXPECT_EQ(cellColours(*frame, 80, 25), (std::set<int>{1}));
  EXPECT_EQ(cellColours(*frame, 1, 1), (std::set<int>{1, 7}));
  EXPECT_EQ(cellColours(*frame, 2, 1), (std::set<int>{0}));
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The highest bit of a glyph byte is the leftmost pixel.
      bool set = kFont8x14[0x41][y] & (0x80 >> x);
      EXPECT_EQ(frame->pixels[y][x], set ? 1 : 7);
    }
  }
}

TEST(Frame, CursorIsAnUnderlineInTheForegroundColour) {
  auto screen = std::make_unique<Screen>();
  auto frame = std::make_unique<Frame>();
  setAttribute(*screen, 0x1E);
  gotoXY(*screen, 10, 5);
  writeText(*screen, " ");
  // Writing the space moved the cursor on, so it must go back to column 10 to be drawn over that
  // blank cell.
  gotoXY(*screen, 10, 5);
  composeFrame(*screen, true, *frame);
  EXPECT_EQ(cellColours(*frame, 10, 5, kCursorFirstRow, 13), (std::set<int>{14}));
  EXPECT_EQ(cellColours(*frame, 10, 5, 0, kCursorFirstRow - 1), (std::set<int>{1}));
  // Reuses the same frame: composing without the cursor must paint over the old underline.
  composeFrame(*screen, false, *frame);
  EXPECT_EQ(cellColours(*frame, 10, 5), (std::set<int>{1}));
}

TEST(Frame, GraphicsModeShowsThePixels) {
  auto screen = std::make_unique<Screen>();
  auto frame = std::make_unique<Frame>();
  screen->mode = Mode::graphics;
  screen->pixels[349][639] = 5;
  screen->pixels[0][0] = 9;
  composeFrame(*screen, true, *frame);
  EXPECT_EQ(frame->pixels[349][639], 5);
  EXPECT_EQ(frame->pixels[0][0], 9);
  EXPECT_EQ(frame->pixels[100][100], 0);
}

}  // namespace
}  // namespace platform
