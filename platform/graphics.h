// Graphics operations on the 640 x 350 frame. Coordinates are relative to the
// current viewport; with its clip flag set nothing is drawn outside it, and
// nothing is ever drawn outside the frame.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/screen.h"

namespace platform {

void setViewport(Screen& screen, int left, int top, int right, int bottom, bool clip);
void setColour(Screen& screen, uint8_t colour);
void drawLine(Screen& screen, int x1, int y1, int x2, int y2);
void drawRectangle(Screen& screen, int left, int top, int right, int bottom);
// Polyline through count points given as x, y pairs; closed only when the last
// point repeats the first.
void drawPolyline(Screen& screen, int count, const int* points);
// Circle outline, round on the 4:3 display: the vertical radius is the
// horizontal one scaled by the pixel aspect.
void drawCircle(Screen& screen, int x, int y, int radius);
void putPixel(Screen& screen, int x, int y, uint8_t colour);
void setFillStyle(Screen& screen, int pattern, uint8_t colour);
// Fills the rectangle with the fill style, without outline; corners in any order.
void fillBar(Screen& screen, int left, int top, int right, int bottom);
void setTextJustify(Screen& screen, int horizontal, int vertical);
// Text in the 8 x 8 font with the current colour and justification.
void drawTextXY(Screen& screen, int x, int y, std::string_view text);
void moveTo(Screen& screen, int x, int y);
// Text at the current position; the position advances by the text's width.
void drawText(Screen& screen, std::string_view text);
int textWidth(std::string_view text);

}  // namespace platform
