/*
 * Writes the recording to a video file by playing it on a screen held in memory. The start screen
 * becomes the first picture; before each later one showFrame moves the player on by two recorded
 * frames. Each picture is composed from the screen and added to the file, and the first error ends
 * the work with its message.
 */
#include "playback/playback_video.h"

#include <memory>

#include "platform/frame.h"
#include "platform/media/progress_bar.h"
#include "platform/media/video_file.h"
#include "platform/same_file.h"
#include "playback/recording_length.h"

namespace playback {

std::string writePlaybackVideo(Player& player, const std::string& path) {
  // Checked before openVideoFile touches the path, because the player still reads from the input.
  if (platform::sameFile(path, player.fileName)) {
    return "--video " + path + " would overwrite the input " + player.fileName;
  }
  platform::VideoFile video;
  if (std::string error = platform::openVideoFile(video, path); !error.empty()) return error;
  auto screen = std::make_unique<platform::Screen>();
  screen->mode = platform::Mode::graphics;
  drawPlaybackStart(*screen, player);
  auto picture = std::make_unique<platform::Frame>();
  // Rounded up: 5 recorded frames give (5 + 1) / 2 = 3 pictures, shown after 0, 2 and 4 frames.
  const int64_t frames =
      (recordedFrameCount(player.file.get()) + kRecordedFramesPerVideoFrame - 1) /
      kRecordedFramesPerVideoFrame;
  platform::ProgressBar bar;
  platform::startProgress(bar, path, frames);
  for (int64_t i = 0; i < frames; ++i) {
    for (int shown = 0; i > 0 && shown < kRecordedFramesPerVideoFrame; ++shown) {
      const Stop stop = showFrame(*screen, player);
      if (!stop.message.empty()) {
        platform::endProgress(bar, i);
        std::string reason = stop.message;
        // The player's messages end with a newline, but this function returns a single line
        // without one.
        if (!reason.empty() && reason.back() == '\n') reason.pop_back();
        return "Cannot write " + path + ": " + player.fileName + ": " + reason;
      }
    }
    platform::composeFrame(*screen, false, *picture);
    if (std::string error = platform::addVideoFrame(video, *picture); !error.empty()) {
      platform::endProgress(bar, i);
      return error;
    }
    platform::advanceProgress(bar, i + 1);
  }
  platform::endProgress(bar, frames);
  return platform::finishVideoFile(video);
}

}  // namespace playback
