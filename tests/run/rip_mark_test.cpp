/*
 * Draws the mark on a screen painted in colour 9, counts the pixels of its rectangle, columns 430
 * to 454 and rows 336 to 348, and compares the glyphs with the same text drawn directly on a
 * second screen.
 */
#include "simulator/run/rip_mark.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/graphics.h"

namespace bug {
namespace {

TEST(RipMark, ClearsItsRectangleAndWritesRipInTheCurrentColour) {
  auto screen = std::make_unique<platform::Screen>();
  screen->mode = platform::Mode::graphics;
  for (int y = 330; y < 350; ++y) {
    for (int x = 420; x < 470; ++x) screen->pixels[y][x] = 9;
  }
  platform::setFillStyle(*screen, platform::kEmptyFill, 0);
  platform::setColour(*screen, 3);
  // This viewport clips at row 329, above the mark's rows, so the mark cannot appear if
  // drawRipMark draws through the viewport it finds.
  platform::setViewport(*screen, 1, 1, 478, 329, true);
  drawRipMark(*screen);
  int ink = 0, cleared = 0;
  for (int y = 336; y <= 348; ++y) {
    for (int x = 430; x <= 454; ++x) {
      ink += screen->pixels[y][x] == 3;
      cleared += screen->pixels[y][x] == 0;
    }
  }
  EXPECT_GT(ink, 20);
  // Ink and cleared pixels together fill the whole rectangle, so none keeps the 9 painted before.
  EXPECT_EQ(ink + cleared, 13 * 25);
  EXPECT_EQ(screen->pixels[335][430], 9);  // nothing outside the rectangle
  EXPECT_EQ(screen->pixels[340][455], 9);
  // The same glyphs as drawing the text directly.
  auto expected = std::make_unique<platform::Screen>();
  platform::setColour(*expected, 3);
  platform::setTextJustify(*expected, platform::kLeftText, platform::kTopText);
  platform::drawTextXY(*expected, 430, 336, "RIP");
  for (int y = 336; y <= 348; ++y) {
    for (int x = 430; x <= 454; ++x) {
      EXPECT_EQ(screen->pixels[y][x] == 3, expected->pixels[y][x] == 3) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace bug
