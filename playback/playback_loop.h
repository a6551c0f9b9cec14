// The playback on the screen: the start screen, then keys until Esc.
//
// Keys: Space shows one frame, Enter plays continuously until Space or Esc,
// - adds 2 ms to the delay after each frame of continuous playback and +
// takes 2 ms off, Esc ends. P switches continuous playback between the
// recorded pace (a frame per 20 ms before the delay) and as fast as the
// machine draws. The seek keys (playback/seek_keys.h) go back and forward
// between frames. The window title shows the frame, its time and the pace.
#pragma once

#include "platform/platform.h"
#include "playback/player.h"

namespace playback {

// Largest delay that - reaches.
inline constexpr int16_t kMaxStepDelay = 32766;

// Enters graphics mode (ending the program with status 1 on failure), draws
// the start screen and handles keys. Returns on Esc (with an empty message)
// or when the file cannot be played again.
Stop runPlayback(platform::Platform& platform, Player& player);

}  // namespace playback
