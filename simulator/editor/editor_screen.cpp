#include "simulator/editor/editor_screen.h"

#include <cstdio>
#include <string>

#include "platform/console.h"

namespace bug {

void writeAt(platform::Screen& screen, int column, int row, std::string_view text) {
  platform::gotoXY(screen, column, row);
  platform::writeText(screen, text);
}

void writeNumberAt(platform::Screen& screen, int column, int row, const char* format,
                   double value) {
  // Room for any finite double in the editor's formats ("%.2f" of the
  // largest takes 312 characters).
  char text[400];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(text, sizeof text, format, value);
#pragma GCC diagnostic pop
  // On purpose: "Long numbers wrap" (docs/behaviour-on-purpose.md).
  writeAt(screen, column, row, text);
}

void writeKeyBar(platform::Screen& screen, std::string_view text) {
  platform::setAttribute(screen, kKeyBarAttribute);
  writeAt(screen, 1, 24, text);
  platform::writeText(screen, std::string(platform::kTextColumns - text.size(), ' '));
  platform::setAttribute(screen, kNormalAttribute);
}

}  // namespace bug
