// Where the arena sits on the run screen: the viewport (1, 1)-(478, 329) and
// the scale that fits the 956 x 902 arena into it. An arena point (x, y) is
// shown at (x / 2, y x kArenaYScale / 2) within the viewport.
#pragma once

#include "platform/graphics.h"

namespace bug {

struct ScreenRectangle {
  int left, top, right, bottom;
};

inline constexpr ScreenRectangle kArenaViewport{1, 1, 478, 329};
inline constexpr float kArenaYScale = 0.729927f;

inline void setArenaViewport(platform::Screen& screen, bool clip) {
  const ScreenRectangle& r = kArenaViewport;
  platform::setViewport(screen, r.left, r.top, r.right, r.bottom, clip);
}

}  // namespace bug
