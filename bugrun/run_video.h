// bugrun's --video: the run screen that the simulator's run loop draws,
// one video frame per 40 ms of simulated time (8 ticks), at 25 frames per
// second, so the video lasts as long as the run. Frame i shows the screen
// after 8 (i + 1) ticks; the last frame shows the run's last screen, also
// when the run ended between two frames (the bug died).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/frame.h"
#include "platform/media/progress_bar.h"
#include "platform/media/video_file.h"
#include "platform/screen.h"

namespace bugrun {

inline constexpr int kTicksPerVideoFrame = 8;

struct RunVideo {
  platform::VideoFile file;
  platform::ProgressBar bar;
  std::unique_ptr<platform::Frame> picture = std::make_unique<platform::Frame>();
  int64_t ticks = 0;  // ticks run
  std::string error;  // the first failure; no frame is added after it
};

// Opens the video for a run of the planned ticks (before the run starts).
std::string startRunVideo(RunVideo& video, const std::string& path, int64_t plannedTicks);
// After each tick: every fourth adds the screen as a frame.
void addRunTick(RunVideo& video, const platform::Screen& screen);
// After the last tick: the last screen, when the last frame did not show it,
// then the rest of the file. Returns "" or the first failure.
std::string finishRunVideo(RunVideo& video, const platform::Screen& screen);

}  // namespace bugrun
