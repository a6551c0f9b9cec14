// The playback program: shows a recording file again on the run screen.
//   playback file
// Messages on standard output. Exit status 0, also for the messages of a
// file that cannot be played; 1 when the graphics mode cannot start; 2 when
// the file can no longer be read for playing it again from the start.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/window_backend.h"
#include "playback/playback_loop.h"
#include "playback/player.h"

int main(int argc, char** argv) {
  auto player = std::make_unique<playback::Player>();
  const std::string message = playback::preparePlayback(*player, argc, argv);
  if (!message.empty()) {
    std::fputs(message.c_str(), stdout);
    return 0;
  }
  std::string error;
  std::unique_ptr<platform::Backend> backend = platform::openWindowBackend("playback", error);
  if (!backend) {
    std::printf("Graphics Error:%s\n", error.c_str());
    return 1;
  }
  auto platform = std::make_unique<platform::Platform>(*backend);
  playback::Stop stop;
  try {
    stop = playback::runPlayback(*platform, *player);
  } catch (const platform::WindowClosed&) {
    // Closing the window ends the playback as Esc does.
  }
  player->file.reset();
  platform::leaveGraphicsMode(*platform);
  // The window closes before a message about the file is shown.
  platform.reset();
  backend.reset();
  if (stop.message.empty()) return 0;
  std::fputs(stop.message.c_str(), stdout);
  return stop.status;
}
