/*
 * Translates keys into target positions for seekTo and keeps the window title in step.
 * handleSeekKey works out a target, where -1 means that no seek is wanted, then seeks and writes
 * the title again. For a typed time it waits in readTypedTime, which uses the title as its input
 * line and has typedTimeFrames turn the text into frames.
 */
#include "playback/seek_keys.h"

#include <cctype>
#include <cstdio>

#include "platform/keys.h"
#include "simulator/run/pace.h"

namespace playback {

namespace {

using platform::Platform;

constexpr int64_t kFramesPerSecond = 50;  // a frame covers four ticks of 5 ms
// The limit also keeps the arithmetic in typedTimeFrames far from overflow: ten digits times 1000
// fit easily in an int64_t.
constexpr size_t kMaxTypedLength = 10;

// 123 frames give 123 / 50 = 2 seconds and 23 * 2 = 46 hundredths, so "2.46 s". The hundredths
// never exceed 98 and fit the two digits.
std::string timeText(int64_t frames) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld s", static_cast<long long>(frames / 50),
                static_cast<long long>(frames % 50 * 2));
  return text;
}

// Reads the typed time until Enter or Esc; the title shows it. Returns the
// position to go to, or -1 when the time was left.
int64_t readTypedTime(Platform& platform, const Seeker& seeker) {
  std::string text;
  for (;;) {
    platform.backend.setTitle("playback - go to " + text + "_ s  (Enter goes, Esc leaves)");
    const uint16_t key = platform::readKey(platform);
    const uint8_t character = platform::characterCode(key);
    if (character == platform::kEsc) return -1;
    if (character == platform::kEnter) {
      const int64_t frames = typedTimeFrames(text);
      // Enter on a text that is no number, such as a lone point, leaves the prompt just as Esc
      // does.
      return frames < 0 ? -1 : positionInPass(seeker, frames);
    }
    if (character == platform::kBackspace) {
      if (!text.empty()) text.pop_back();
    } else if ((std::isdigit(character) != 0 || character == '.') &&
               text.size() < kMaxTypedLength) {
      text.push_back(static_cast<char>(character));
    }
  }
}

// A step back stops at the start.
int64_t back(const Seeker& seeker, int64_t frames) {
  return seeker.shown > frames ? seeker.shown - frames : 0;
}

}  // namespace

std::string playbackTitle(const Player& player, const Seeker& seeker) {
  const int64_t frame = frameInPass(seeker);
  return "playback - frame " + std::to_string(frame) + "/" +
         std::to_string(seeker.recordingFrames) + " - " + timeText(frame) + " - pace " +
         bug::paceName(player.pace);
}

void showPlaybackTitle(Platform& platform, const Player& player, const Seeker& seeker) {
  platform.backend.setTitle(playbackTitle(player, seeker));
}

// Works in whole milliseconds to avoid floating point. "12.5" gives whole 12 and thousandths 5,
// padded to 500; 12500 ms plus 10, divided by 20, is frame 625.
int64_t typedTimeFrames(const std::string& text) {
  int64_t whole = 0;
  int64_t thousandths = 0;
  int fractionDigits = 0;
  bool point = false;
  bool digits = false;
  for (char c : text) {
    if (c == '.') {
      if (point) return -1;
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (!point) {
        // Digits after the third decimal are accepted but dropped.
        whole = whole * 10 + (c - '0');
      } else if (fractionDigits < 3) {
        thousandths = thousandths * 10 + (c - '0');
        ++fractionDigits;
      }
    } else {
      return -1;
    }
  }
  if (!digits) return -1;
  // Padding gives the digits their place value: ".04" holds 4 after two digits and becomes 40 ms,
  // which is frame 2.
  for (; fractionDigits < 3; ++fractionDigits) thousandths *= 10;
  const int64_t milliseconds = whole * 1000 + thousandths;
  // 20 ms a frame, to the nearest frame.
  return (milliseconds + 10) / 20;
}

bool handleSeekKey(Platform& platform, Player& player, Seeker& seeker, uint16_t key, Stop& stop) {
  int64_t target = -1;
  if (platform::characterCode(key) == 0) {
    switch (platform::scanCode(key)) {
      case platform::kScanLeft:
        target = back(seeker, 1);
        break;
      case platform::kScanRight:
        target = seeker.shown + 1;
        break;
      case platform::kScanUp:
        target = back(seeker, 10);
        break;
      case platform::kScanDown:
        target = seeker.shown + 10;
        break;
      case platform::kScanPageUp:
        target = back(seeker, kFramesPerSecond);
        break;
      case platform::kScanPageDown:
        target = seeker.shown + kFramesPerSecond;
        break;
      case platform::kScanHome:
        target = 0;
        break;
      case platform::kScanEnd:
        target = positionInPass(seeker, seeker.recordingFrames - 1);
        break;
      default:
        // Returns before the title is touched, so the caller can try the key elsewhere.
        return false;
    }
  } else if (std::toupper(platform::characterCode(key)) == 'G') {
    target = readTypedTime(platform, seeker);
  } else {
    return false;
  }
  // When the typed time was left, stop keeps the value the caller gave it.
  if (target >= 0) stop = seekTo(platform.screen, player, seeker, target);
  // Needed even without a seek, because the prompt has replaced the title.
  showPlaybackTitle(platform, player, seeker);
  return true;
}

}  // namespace playback
