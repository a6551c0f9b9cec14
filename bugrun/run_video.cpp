/*
 * Turns the screens of a run into video frames, one per full group of ticks and one more for a
 * remainder. The first failure is kept in the video and reported only by finishRunVideo, so the
 * run itself goes on.
 */
#include "run_video.h"

#include <algorithm>

namespace bugrun {

namespace {

void addScreen(RunVideo& video, const platform::Screen& screen) {
  if (!video.error.empty()) return;
  platform::composeFrame(screen, false, *video.picture);
  video.error = platform::addVideoFrame(video.file, *video.picture);
  platform::advanceProgress(video.bar, video.file.frames);
}

}  // namespace

std::string startRunVideo(RunVideo& video, const std::string& path, int64_t plannedTicks) {
  if (std::string error = platform::openVideoFile(video.file, path); !error.empty()) return error;
  // Rounds up to match the frame finishRunVideo adds: 20 ticks give (20 + 7) / 8 = 3 frames.
  const int64_t frames =
      std::max<int64_t>(1, (plannedTicks + kTicksPerVideoFrame - 1) / kTicksPerVideoFrame);
  platform::startProgress(video.bar, path, frames);
  return "";
}

void addRunTick(RunVideo& video, const platform::Screen& screen) {
  ++video.ticks;
  if (video.ticks % kTicksPerVideoFrame == 0) addScreen(video, screen);
}

std::string finishRunVideo(RunVideo& video, const platform::Screen& screen) {
  // A run of 0 ticks still gets one frame.
  if (video.ticks % kTicksPerVideoFrame != 0 || video.ticks == 0) addScreen(video, screen);
  platform::endProgress(video.bar, video.file.frames);
  if (!video.error.empty()) return video.error;
  return platform::finishVideoFile(video.file);
}

}  // namespace bugrun
