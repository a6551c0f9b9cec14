// playback FILE --video OUT: the recording as a video instead of a window.
// Every frame of the video is the playback's screen, drawn by the code that
// draws the window: frame i shows the screen after 2 i frames of the
// recording were shown (frame 0 is the start screen), at 25 frames per
// second, so that the video lasts 20 ms per recorded frame, as long as the
// recorded run (20 ms longer for an odd number of frames). The last frame
// of the recording is not shown: showing it starts the playback again.
#pragma once

#include <string>

#include "playback/player.h"

namespace playback {

// Recorded frames (of 20 ms) per video frame.
inline constexpr int kRecordedFramesPerVideoFrame = 2;

// Exit status when the video cannot be written.
inline constexpr int kVideoFailedStatus = 1;

// Writes the video of a player prepared by preparePlayback, with a progress
// bar on standard error when it is a terminal. Returns "" or a one-line
// message; nothing is left at path on failure.
std::string writePlaybackVideo(Player& player, const std::string& path);

}  // namespace playback
