/*
 * Draws lines, outlines, bars, circles and text on a 640 x 350 Screen and checks the pixels left
 * behind. Drawing calls take coordinates relative to the viewport, while the fixture's helpers
 * read absolute ones, so expected positions add the viewport's left and top. Colour, fill style,
 * justification and viewport stay in the Screen from one call to the next, and each test sets what
 * it needs or relies on the defaults. Drawing again in colour 0 serves as the check that a shape
 * always takes the same pixels.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "platform/fonts.h"

namespace platform {
namespace {

using Point = std::pair<int, int>;

// GoogleTest builds a new fixture for each test, so every test starts with a fresh Screen.
struct Graphics : ::testing::Test {
  std::unique_ptr<Screen> screen = std::make_unique<Screen>();

  // Absolute pixels that are not 0.
  std::vector<Point> setPixels() const {
    std::vector<Point> points;
    // Scans row by row, so the first point is the leftmost of the top row and the last is the
    // rightmost of the bottom row. Pixels drawn in colour 0 don't count.
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (screen->pixels[y][x]) points.push_back({x, y});
      }
    }
    return points;
  }
  int pixel(int x, int y) const { return screen->pixels[y][x]; }
};

TEST_F(Graphics, LinesDrawBothEndsWhicheverWayAndEraseExactly) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {{10, 10, 10, 10}, {5, 7, 60, 7},    {20, 3, 20, 90}, {0, 0, 40, 40},
                        {3, 50, 80, 21},  {100, 5, 93, 80}, {7, 9, 30, 14},  {639, 0, 0, 349}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    setColour(*screen, 15);
    drawLine(*screen, c.x1, c.y1, c.x2, c.y2);
    std::vector<Point> forward = setPixels();
    EXPECT_EQ(pixel(c.x1, c.y1), 15);
    EXPECT_EQ(pixel(c.x2, c.y2), 15);
    // One pixel for each step along the longer axis, both ends included: (3, 50) to (80, 21) gives
    // max(77, 29) + 1 = 78.
    size_t expected = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
    EXPECT_EQ(forward.size(), expected);

    setColour(*screen, 0);
    // Swapping the ends shows whether ties are rounded alike both ways; a pixel chosen differently
    // would stay lit.
    drawLine(*screen, c.x2, c.y2, c.x1, c.y1);
    EXPECT_TRUE(setPixels().empty()) << "reverse line in colour 0 left pixels";
  }
}

TEST_F(Graphics, ALineOnTheFrameTakesThePixelsOfItsClippedCourse) {
  // Drawn whole, a line takes the short way; clipped just before its lower
  // right end, the general one. Both must agree on every pixel they share.
  std::srand(7);
  for (int n = 0; n < 500; ++n) {
    const int x1 = std::rand() % 640, y1 = std::rand() % 350;
    const int x2 = std::rand() % 640, y2 = std::rand() % 350;
    // A single point has nothing left once its end is clipped away, and at row 0 the viewport's
    // bottom would be -1.
    if (x1 == x2 && y1 == y2) continue;
    SCOPED_TRACE(testing::Message() << x1 << "," << y1 << " " << x2 << "," << y2);
    screen = std::make_unique<Screen>();
    setColour(*screen, 15);
    drawLine(*screen, x1, y1, x2, y2);
    auto clipped = std::make_unique<Screen>();
    // Cuts off just the last column the line reaches, or the last row if it is vertical. For (10,
    // 20) to (50, 30) the right edge is 49, so columns 10 to 49 are still compared.
    const bool byColumn = x1 != x2;
    const int right = byColumn ? std::max(x1, x2) - 1 : 639;
    const int bottom = byColumn ? 349 : std::max(y1, y2) - 1;
    setViewport(*clipped, 0, 0, right, bottom, true);
    setColour(*clipped, 15);
    drawLine(*clipped, x1, y1, x2, y2);
    for (int y = 0; y <= bottom; ++y) {
      for (int x = 0; x <= right; ++x) {
        ASSERT_EQ(clipped->pixels[y][x], screen->pixels[y][x]) << "pixel " << x << "," << y;
      }
    }
  }
}

TEST_F(Graphics, LinesFromFarOutsideKeepTheirCourseOnTheFrame) {
  // One pixel per column, the one nearest the ideal line y = x / 2 + 100,
  // which leaves the frame at the bottom after column 499.
  drawLine(*screen, -2'000'000'000, -999'999'900, 2'000'000'000, 1'000'000'100);
  std::vector<Point> points = setPixels();
  ASSERT_EQ(points.size(), 500u);
  // Doubling both sides keeps the test in whole numbers: a difference of 1 is half a pixel, as at
  // column 499, where the ideal y is 349.5.
  for (auto [x, y] : points) EXPECT_LE(std::abs(2 * y - (x + 200)), 1) << x << "," << y;
  screen = std::make_unique<Screen>();
  // The ends differ by more than an int can hold, so the line's arithmetic needs a wider type. On
  // the frame it is y = x, which leaves at the bottom after 350 pixels.
  drawLine(*screen, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(setPixels().size(), 350u);
  EXPECT_EQ(pixel(0, 0), 15);
  EXPECT_EQ(pixel(349, 349), 15);
}

TEST_F(Graphics, ViewportCoordinatesAndClipping) {
  setViewport(*screen, 100, 50, 199, 149, true);
  setColour(*screen, 4);
  drawLine(*screen, -20, 10, 200, 10);
  // The line runs from absolute x 80 to 300, of which the viewport keeps 100 to 199, both edges
  // included.
  EXPECT_EQ(setPixels().size(), 100u);
  EXPECT_EQ(pixel(100, 60), 4);
  EXPECT_EQ(pixel(199, 60), 4);
  EXPECT_EQ(pixel(99, 60), 0);
  EXPECT_EQ(pixel(200, 60), 0);

  setViewport(*screen, 100, 50, 199, 149, false);
  setColour(*screen, 5);
  drawLine(*screen, -20, 20, 200, 20);
  EXPECT_EQ(pixel(80, 70), 5);
  EXPECT_EQ(pixel(300, 70), 5);
  // Without clipping the frame still bounds every operation.
  drawLine(*screen, -500, -500, 1000, 1000);
  putPixel(*screen, 600, 0, 3);
  putPixel(*screen, -101, -51, 3);
  fillBar(*screen, -1000, 290, 2000, 5000);
  drawCircle(*screen, 0, 0, 2000);
  drawTextXY(*screen, 560, 290, "beyond the edge");
  // Of the calls above, only the bar reaches the bottom corners, from row 50 + 290 = 340 down. It
  // shows the default fill colour 15, not the drawing colour 5.
  EXPECT_EQ(pixel(639, 349), 15);
  EXPECT_EQ(pixel(0, 349), 15);
}

TEST_F(Graphics, RectangleIsAnOutlineWithCornersInAnyOrder) {
  setColour(*screen, 7);
  drawRectangle(*screen, 30, 40, 10, 20);
  // Two sides of 21 pixels and two of 19, as the corners belong to the horizontal sides and count
  // once.
  EXPECT_EQ(setPixels().size(), 2u * 21 + 2u * 19);
  for (Point p : {Point{10, 20}, {30, 20}, {10, 40}, {30, 40}, {20, 20}, {10, 30}}) {
    EXPECT_EQ(pixel(p.first, p.second), 7);
  }
  EXPECT_EQ(pixel(20, 30), 0);
}

TEST_F(Graphics, PolylineIsClosedOnlyWhenTheLastPointRepeatsTheFirst) {
  // Points are x, y pairs and the count is in points, so 3 points take 6 numbers.
  const int open[] = {10, 10, 50, 10, 50, 30};
  drawPolyline(*screen, 3, open);
  EXPECT_EQ(pixel(50, 20), 15);
  EXPECT_EQ(pixel(30, 20), 0);  // the closing diagonal is missing
  // The second line adds 20 pixels rather than 21, because both lines share the corner (50, 10).
  EXPECT_EQ(setPixels().size(), 41u + 20u);
  const int closed[] = {10, 10, 50, 10, 50, 30, 10, 10};
  drawPolyline(*screen, 4, closed);
  EXPECT_EQ(pixel(30, 20), 15);
  // One point, or none with a null array, must simply be accepted; no pixels are checked here.
  drawPolyline(*screen, 1, closed);
  drawPolyline(*screen, 0, nullptr);
}

TEST_F(Graphics, CircleIsRoundOnTheDisplayAndErasesExactly) {
  setViewport(*screen, 1, 1, 478, 329, true);
  setColour(*screen, 7);
  drawCircle(*screen, 150, 145, 9);
  std::vector<Point> points = setPixels();
  // Horizontal radius 9, vertical round(9 x 0.729927) = 7, centre (151, 146).
  int minX = 999, maxX = -1, minY = 999, maxY = -1;
  for (auto [x, y] : points) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
    // Mirrors each point about the centre: 302 is 2 x 151 and 292 is 2 x 146.
    EXPECT_EQ(pixel(302 - x, y), 7) << "not symmetric left-right at " << x << "," << y;
    EXPECT_EQ(pixel(x, 292 - y), 7) << "not symmetric up-down at " << x << "," << y;
  }
  EXPECT_EQ(minX, 142);
  EXPECT_EQ(maxX, 160);
  EXPECT_EQ(minY, 139);
  EXPECT_EQ(maxY, 153);
  EXPECT_EQ(pixel(160, 146), 7);
  EXPECT_EQ(pixel(151, 139), 7);
  EXPECT_EQ(pixel(151, 146), 0);
  // A closed outline: every pixel has a neighbour on each side of its arc.
  for (auto [x, y] : points) {
    int neighbours = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) neighbours += (dx || dy) && pixel(x + dx, y + dy);
    }
    EXPECT_GE(neighbours, 2) << x << "," << y;
  }
  setColour(*screen, 0);
  drawCircle(*screen, 150, 145, 9);
  EXPECT_TRUE(setPixels().empty());

  setColour(*screen, 2);
  drawCircle(*screen, 10, 10, 0);
  // Radius 0 leaves just the centre, moved by the viewport's (1, 1); the negative radius below
  // must not add to it.
  EXPECT_EQ(setPixels(), (std::vector<Point>{{11, 11}}));
  drawCircle(*screen, 10, 10, -4);
  EXPECT_EQ(setPixels().size(), 1u);
}

TEST_F(Graphics, BarFillsWithTheFillStyleAndCornersInAnyOrder) {
  setViewport(*screen, 10, 10, 100, 100, true);
  setFillStyle(*screen, kSolidFill, 7);
  fillBar(*screen, 20, 30, 5, 25);  // top below bottom, left right of right
  std::vector<Point> points = setPixels();
  // Both corners are part of the bar: columns 5 to 20 make 16 and rows 25 to 30 make 6.
  EXPECT_EQ(points.size(), 16u * 6u);
  EXPECT_EQ(points.front(), (Point{15, 35}));
  EXPECT_EQ(points.back(), (Point{30, 40}));
  setFillStyle(*screen, kEmptyFill, 7);
  fillBar(*screen, 6, 26, 19, 29);
  // The empty style paints in colour 0, not the 7 given with it, and so clears the 14 x 4 inside
  // and leaves a border one pixel wide.
  EXPECT_EQ(setPixels().size(), 16u * 6u - 14u * 4u);
  setFillStyle(*screen, kSolidFill, 3);
  fillBar(*screen, 80, 80, 200, 200);
  EXPECT_EQ(pixel(100, 100), 3);
  EXPECT_EQ(pixel(101, 100), 0);
}

TEST_F(Graphics, PixelsAreRelativeToTheViewportAndClipped) {
  setViewport(*screen, 200, 100, 210, 110, true);
  putPixel(*screen, 0, 0, 9);
  putPixel(*screen, 10, 10, 10);
  putPixel(*screen, 11, 5, 11);
  putPixel(*screen, -1, 5, 11);
  putPixel(*screen, 3, 3, 0x1C);  // colours are taken modulo 16
  // Offsets 0 and 10 are both inside, since the viewport's right and bottom edges belong to it; 11
  // and -1 are dropped.
  EXPECT_EQ(setPixels(), (std::vector<Point>{{200, 100}, {203, 103}, {210, 110}}));
  EXPECT_EQ(pixel(203, 103), 12);
}

// Set pixels of one 8 x 8 character cell, row by row as glyph bytes.
std::vector<int> cellRows(const Screen& screen, int left, int top, int colour) {
  std::vector<int> rows;
  for (int y = 0; y < 8; ++y) {
    int bits = 0;
    // Puts the left pixel in bit 7, the order of the font's bytes, so the result compares directly
    // with glyphRows.
    for (int x = 0; x < 8; ++x) bits |= (screen.pixels[top + y][left + x] == colour) << (7 - x);
    rows.push_back(bits);
  }
  return rows;
}

std::vector<int> glyphRows(char character) {
  // Where char is signed, a code above 127 would be a negative index without the cast.
  const uint8_t* glyph = kFont8x8[static_cast<uint8_t>(character)];
  return std::vector<int>(glyph, glyph + 8);
}

TEST_F(Graphics, TextJustification) {
  setColour(*screen, 3);
  setTextJustify(*screen, kLeftText, kTopText);
  drawTextXY(*screen, 10, 336, "Ab");
  EXPECT_EQ(cellRows(*screen, 10, 336, 3), glyphRows('A'));
  EXPECT_EQ(cellRows(*screen, 18, 336, 3), glyphRows('b'));

  setTextJustify(*screen, kRightText, kTopText);
  drawTextXY(*screen, 629, 300, "1.5");
  EXPECT_EQ(textWidth("1.5"), 24);
  // Three characters of 8 pixels start at 629 - 24 = 605 and end at 628, so x itself stays blank.
  EXPECT_EQ(cellRows(*screen, 605, 300, 3), glyphRows('1'));
  EXPECT_EQ(cellRows(*screen, 621, 300, 3), glyphRows('5'));
  for (int y = 300; y < 308; ++y) EXPECT_EQ(pixel(629, y), 0) << "RIGHT text ends before x";

  setTextJustify(*screen, kLeftText, kBottomText);
  drawTextXY(*screen, 100, 107, "W");
  // Bottom text includes the given y: its 8 rows are 100 to 107.
  EXPECT_EQ(cellRows(*screen, 100, 100, 3), glyphRows('W'));
}

TEST_F(Graphics, FullBlockFillsItsCellAndTextAdvancesTheCurrentPosition) {
  setViewport(*screen, 1, 1, 638, 348, true);
  moveTo(*screen, 482, 321);
  setColour(*screen, 4);
  drawText(*screen, "F:");
  setColour(*screen, 3);
  drawText(*screen, "\xDB\xDB\xDB");
  // The current position is relative to the viewport and moves 8 per character. The blocks start
  // at absolute 483 + 16 = 499 and end at 522, which leaves 523 blank.
  EXPECT_EQ(screen->graphics.currentX, 482 + 5 * 8);
  EXPECT_EQ(screen->graphics.currentY, 321);
  EXPECT_EQ(cellRows(*screen, 483, 322, 4), glyphRows('F'));
  for (int left : {499, 507, 515}) {
    EXPECT_EQ(cellRows(*screen, left, 322, 3), std::vector<int>(8, 0xFF));
  }
  EXPECT_EQ(pixel(523, 322), 0);
  setViewport(*screen, 0, 0, 639, 349, true);
  // Setting a viewport also sends the current position back to its origin.
  EXPECT_EQ(screen->graphics.currentX, 0);
}

}  // namespace
}  // namespace platform
