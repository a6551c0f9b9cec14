// The screen model shared by every program: a 640 x 350 frame of palette
// indices and an 80 x 25 buffer of text cells, plus the console and graphics
// state that the drawing and console operations work on.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

// Horizontal text justification.
inline constexpr int kLeftText = 0;
inline constexpr int kCenterText = 1;
inline constexpr int kRightText = 2;
// Vertical text justification.
inline constexpr int kBottomText = 0;
inline constexpr int kTopText = 2;

// Fill patterns.
inline constexpr int kEmptyFill = 0;
inline constexpr int kSolidFill = 1;

enum class Mode { text, graphics };

struct TextCell {
  uint8_t character = ' ';
  uint8_t attribute = 7;  // background in the high nibble, foreground in the low
};

struct Viewport {
  int left = 0;
  int top = 0;
  int right = kScreenWidth - 1;
  int bottom = kScreenHeight - 1;
  bool clip = true;
};

struct GraphicsState {
  Viewport viewport;
  uint8_t colour = 15;
  int fillPattern = kSolidFill;
  uint8_t fillColour = 15;
  int justifyHorizontal = kLeftText;
  int justifyVertical = kTopText;
  int currentX = 0;  // current position, relative to the viewport
  int currentY = 0;
};

struct Screen {
  Mode mode = Mode::text;
  uint8_t pixels[kScreenHeight][kScreenWidth] = {};
  TextCell cells[kTextRows][kTextColumns] = {};
  int cursorColumn = 1;  // 1-based; a row beyond 25 hides the cursor
  int cursorRow = 1;
  uint8_t attribute = 7;
  GraphicsState graphics;
};

}  // namespace platform
