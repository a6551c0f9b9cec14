// Opens the window backend and prints the code of every key it reads, one
// per line in hex, until 'q'; prints "closed" when the window is closed.
// Driven by window_keys_e2e.sh under a virtual display.
#include <cstdio>

#include "platform/console.h"
#include "platform/keys.h"
#include "platform/sdl/window_backend.h"

int main() {
  using namespace platform;
  std::string error;
  auto backend = openWindowBackend("window keys", error);
  if (!backend) {
    std::printf("Graphics Error:%s\n", error.c_str());
    return 1;
  }
  Platform platform(*backend);
  writeText(platform.screen, "Keys:\n");
  try {
    for (;;) {
      uint16_t key = readKey(platform);
      if (key == keyForCharacter('q')) return 0;
      std::printf("%04x\n", key);
      std::fflush(stdout);
      writeFormatted(platform.screen, "%04x ", key);
    }
  } catch (const WindowClosed&) {
    std::printf("closed\n");
  }
  return 0;
}
