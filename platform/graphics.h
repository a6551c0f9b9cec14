// Graphics operations on the 640 x 350 frame. Coordinates are relative to the
// current viewport; with its clip flag set nothing is drawn outside it, and
// nothing is ever drawn outside the frame.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/screen.h"

namespace platform {

// Also moves the current position to the viewport's origin.
void setViewport(Screen& screen, int left, int top, int right, int bottom, bool clip);
// Colours are taken modulo 16 here, in putPixel and in setFillStyle.
void setColour(Screen& screen, uint8_t colour);
// Line with both end points drawn; it covers the same pixels whichever end
// it starts from, so drawing it again in colour 0 erases it exactly.
void drawLine(Screen& screen, int x1, int y1, int x2, int y2);
void drawRectangle(Screen& screen, int left, int top, int right, int bottom);
// Polyline through count points given as x, y pairs; closed only when the last
// point repeats the first.
void drawPolyline(Screen& screen, int count, const int* points);
// Circle outline, round on the 4:3 display: the vertical radius is the
// horizontal one times 0.729927 (the pixel aspect of 640 x 350 at 4:3),
// rounded. Radius 0 is the centre pixel; a negative radius or one above
// 30000 draws nothing.
void drawCircle(Screen& screen, int x, int y, int radius);
void putPixel(Screen& screen, int x, int y, uint8_t colour);
void setFillStyle(Screen& screen, int pattern, uint8_t colour);
// Fills the rectangle with the fill style (empty: colour 0; any other
// pattern: the fill colour), without outline; corners in any order.
void fillBar(Screen& screen, int left, int top, int right, int bottom);
void setTextJustify(Screen& screen, int horizontal, int vertical);
// Text in the 8 x 8 font with the current colour and justification: a
// LEFT text starts at x, a RIGHT text ends at x (starts at x - width), a
// CENTER text is centred on x; a TOP text's first row is y, a BOTTOM text's
// last row is y. Only the glyphs' set pixels are drawn.
void drawTextXY(Screen& screen, int x, int y, std::string_view text);
void moveTo(Screen& screen, int x, int y);
// Text at the current position (with the justification); the position
// advances by the text's width.
void drawText(Screen& screen, std::string_view text);
int textWidth(std::string_view text);

}  // namespace platform
