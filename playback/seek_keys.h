// The playback's seek keys and its window title.
//
//   Left / Right        one frame back / forward
//   Up / Down           ten frames back / forward
//   Page Up / Page Down one second (50 frames) back / forward
//   Home / End          the start / the last frame before the playback starts again
//   G                   a typed time in seconds, shown in the title: Enter goes
//                       there (in the current pass), Esc leaves it
//
// The keys have character code 0 (G excepted), which the playback's own keys
// never use.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "playback/player.h"
#include "playback/seek.h"

namespace playback {

// "playback - frame 123/4000 - 2.46 s - pace 1x": frames shown in the pass,
// the recording's frames, the simulated time since the recording's start
// (20 ms a frame) and the pace.
std::string playbackTitle(const Player& player, const Seeker& seeker);
void showPlaybackTitle(platform::Platform& platform, const Player& player, const Seeker& seeker);

// Frames of the time typed as decimal seconds ("12", "12.5", ".04"),
// rounded to the nearest frame; -1 when the text is no such number.
int64_t typedTimeFrames(const std::string& text);

// Handles key when it is a seek key (true), with the result of the seek in
// stop; false for any other key.
bool handleSeekKey(platform::Platform& platform, Player& player, Seeker& seeker, uint16_t key,
                   Stop& stop);

}  // namespace playback
