// The playback program: shows a recording file again on the run screen.
//   playback file
//   playback file --video out.mp4   (or .webm, .gif): the video, no window
// Messages on standard output (and why a file does not open on standard
// error). Exit status 0 after Esc; 1 for a file that cannot be played and
// when the graphics mode cannot start; 2 when the file can no longer be read
// for playing it again from the start; 1 when the video cannot be written
// (with one line on standard error).
#include <cstdio>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/program_info.h"
#include "platform/sdl/window_backend.h"
#include "platform/standard_streams.h"
#include "playback/command_line.h"
#include "playback/playback_loop.h"
#include "playback/playback_video.h"
#include "playback/player.h"

namespace {

constexpr const char* kProgram = "playback";
constexpr const char* kUsage =
    "usage: playback FILE\n"
    "  shows the recording FILE (ns1.sav .. ns10.sav) again on the run screen:\n"
    "  Space one frame, Enter plays until Space or Esc, - and + the speed, Esc ends;\n"
    "  Left/Right a frame, Up/Down ten frames, Page Up/Down a second, Home/End the\n"
    "  start and the last frame, G a typed time in seconds\n"
    "usage: playback FILE --video OUT\n"
    "  writes the recording as a video OUT.mp4 (H.264), OUT.webm (VP9) or OUT.gif\n"
    "  playback --help | --version\n";

// A message about the file on standard output and, when the file did not
// open, why on standard error.
void showMessage(const std::string& message, const playback::Player& player) {
  std::fputs(message.c_str(), stdout);
  if (!player.openError.empty()) std::fprintf(stderr, "playback: %s\n", player.openError.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (platform::answersInfoOption(argc, argv, kProgram, kUsage)) {
    return platform::finishStandardStreams(kProgram, 0);
  }
  const playback::CommandLine line = playback::readCommandLine(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "playback: %s\n", line.error.c_str());
    return platform::finishStandardStreams(kProgram, playback::kVideoFailedStatus);
  }
  auto player = std::make_unique<playback::Player>();
  const std::string message = playback::preparePlayback(
      *player, static_cast<int>(line.arguments.size()), line.arguments.data());
  if (!message.empty()) {
    showMessage(message, *player);
    return platform::finishStandardStreams(kProgram, playback::kStartFailedStatus);
  }
  if (!line.videoPath.empty()) {
    const std::string error = playback::writePlaybackVideo(*player, line.videoPath);
    if (!error.empty()) std::fprintf(stderr, "playback: %s\n", error.c_str());
    return platform::finishStandardStreams(kProgram,
                                           error.empty() ? 0 : playback::kVideoFailedStatus);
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
    showMessage(stop.message, *player);
  }
  return platform::finishStandardStreams(kProgram, stop.status);
}
