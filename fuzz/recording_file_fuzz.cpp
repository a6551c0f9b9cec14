// Any bytes given to the playback either are refused with a message or play:
// the start screen and 250 frames (through the end of the file and
// the start again) draw without touching memory outside the screen.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/screen.h"
#include "playback/player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = "/tmp/fuzz_recording_" + std::to_string(getpid()) + ".sav";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  auto player = std::make_unique<playback::Player>();
  const char* arguments[] = {"playback", path.c_str()};
  if (playback::preparePlayback(*player, 2, arguments, 2).empty()) {
    auto screen = std::make_unique<platform::Screen>();
    screen->mode = platform::Mode::graphics;
    playback::drawPlaybackStart(*screen, *player);
    for (int i = 0; i < 250; ++i) {
      if (!playback::showFrame(*screen, *player).message.empty()) break;
    }
  }
  std::remove(path.c_str());
  return 0;
}
