// The playback program: shows a recording file again on the run screen.
//   playback file
// Messages on standard output (and why a file does not open on standard
// error). Exit status 0 after Esc; 1 for a file that cannot be played and
// when the graphics mode cannot start; 2 when the file can no longer be read
// for playing it again from the start.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/program_info.h"
#include "platform/sdl/window_backend.h"
#include "platform/standard_streams.h"
#include "playback/playback_loop.h"
#include "playback/player.h"

namespace {

constexpr const char* kProgram = "playback";
constexpr const char* kUsage =
    "usage: playback FILE\n"
    "  shows the recording FILE (ns1.sav .. ns10.sav) again on the run screen:\n"
    "  Space one frame, Enter plays until Space or Esc, - and + the speed, Esc ends\n"
    "  playback --help | --version\n";

}  // namespace

int main(int argc, char** argv) {
  if (platform::answersInfoOption(argc, argv, kProgram, kUsage)) {
    return platform::finishStandardStreams(kProgram, 0);
  }
  auto player = std::make_unique<playback::Player>();
  const std::string message = playback::preparePlayback(*player, argc, argv);
  if (!message.empty()) {
    std::fputs(message.c_str(), stdout);
    if (!player->openError.empty())
      std::fprintf(stderr, "playback: %s\n", player->openError.c_str());
    return platform::finishStandardStreams(kProgram, playback::kStartFailedStatus);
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
  if (!stop.message.empty()) {
    std::fputs(stop.message.c_str(), stdout);
    if (!player->openError.empty())
      std::fprintf(stderr, "playback: %s\n", player->openError.c_str());
  }
  return platform::finishStandardStreams(kProgram, stop.status);
}
