#include "simulator/run/rip_mark.h"

#include "platform/graphics.h"

namespace bug {

void drawRipMark(platform::Screen& screen) {
  platform::setViewport(screen, 0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1,
                        false);
  platform::fillBar(screen, 430, 336, 454, 348);
  platform::setTextJustify(screen, platform::kLeftText, platform::kTopText);
  // On purpose: "RIP and the I plot" (docs/behaviour-on-purpose.md).
  platform::drawTextXY(screen, 430, 336, "RIP");
}

}  // namespace bug
