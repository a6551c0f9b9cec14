// The two bitmap fonts, indexed by PC code page 437 character code: the
// 8 x 14 text-mode font and the 8 x 8 graphics font. One byte per glyph row,
// the most significant bit the leftmost pixel. Generated at build time from
// the VGA console fonts (see docs/platform.md).
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kTextCellWidth = 8;
inline constexpr int kTextCellHeight = 14;
inline constexpr int kGraphicsCharSize = 8;

extern const uint8_t kFont8x14[256][kTextCellHeight];
extern const uint8_t kFont8x8[256][kGraphicsCharSize];

}  // namespace platform
