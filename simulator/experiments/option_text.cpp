/*
 * Converts the words of experiment options into numbers, ticks and tick windows. The readers
 * return an empty string on success or a refusal that starts with the option's name, and they pass
 * a parser's refusal on unchanged. Real numbers go through readReal, and times become ticks in
 * ticksOfSeconds, so the options round alike.
 */
#include "simulator/experiments/option_text.h"

#include <cmath>
#include <cstdio>

#include "platform/number_option.h"
#include "simulator/common/constants.h"

namespace bug::experiments {
namespace {

// The longest simulated time an option may name: far beyond any run, and
// small enough that its tick count is exact.
constexpr double kLongestSeconds = 1e12;

}  // namespace

std::string readReal(const std::string& option, std::string_view text, double& value) {
  return platform::parseRealOption(option, std::string(text), value);
}

std::string readIextCurrent(const std::string& option, std::string_view text, float& nanoamperes) {
  double value = 0.0;
  if (std::string error = readReal(option, text, value); !error.empty()) return error;
  // Tested after narrowing, because 99.9999999 is below 100 as a double but rounds to 100 as a
  // float.
  if (std::fabs(static_cast<float>(value)) >= 100.0f) {
    return option + ": the current must lie between -100 and 100 nA";
  }
  nanoamperes = static_cast<float>(value);
  return "";
}

std::string readStartEnergy(const std::string& option, std::string_view text, float& energy) {
  double value = 0.0;
  if (std::string error = readReal(option, text, value); !error.empty()) return error;
  // A value such as 1e39 fits a double but not a float.
  if (!std::isfinite(static_cast<float>(value))) {
    return option + ": \"" + std::string(text) + "\" is too large";
  }
  energy = static_cast<float>(value);
  return "";
}

std::string readRunSeconds(const std::string& option, std::string_view text, int64_t& ticks) {
  double seconds = 0.0;
  if (std::string error = readReal(option, text, seconds); !error.empty()) return error;
  // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
  if (!(seconds >= 0.0 && seconds <= kLongestSeconds)) {
    return option + " must lie between 0 and 1e12";
  }
  ticks = ticksOfSeconds(seconds);
  return "";
}

std::string readDisplayInterval(const std::string& option, std::string_view text,
                                int16_t& interval) {
  int64_t value = 0;
  // The full 64-bit range is let through here so that a wrong size gets the message below, which
  // lists the choices.
  if (std::string error =
          platform::parseIntegerOption(option, std::string(text), INT64_MIN, INT64_MAX, value);
      !error.empty()) {
    return error;
  }
  // value & (value - 1) clears the lowest set bit, so only powers of two give 0: 16 & 15 is 0, but
  // 12 & 11 is 8.
  if (value < 2 || value > 64 || (value & (value - 1)) != 0) {
    return option + " must be one of 2, 4, 8, 16, 32, 64";
  }
  interval = static_cast<int16_t>(value);
  return "";
}

std::string secondsText(int64_t ticks) {
  char text[32];
  // %g drops trailing zeros, so 500 ticks read 2.5.
  std::snprintf(text, sizeof text, "%.10g", secondsOfTicks(ticks));
  return text;
}

int64_t ticksOfSeconds(double seconds) {
  // timeStep is slightly under 0.005, so 2.5 s divides to about 500.00001; rounding brings it to
  // 500.
  return std::llround(seconds / timeStep);
}

double secondsOfTicks(int64_t ticks) {
  return double(ticks) * kSecondsPerTick;
}

std::string readTime(const std::string& option, std::string_view text, int64_t& tick) {
  double seconds = 0.0;
  if (std::string error = readReal(option, text, seconds); !error.empty()) return error;
  if (!(seconds >= 0.0 && seconds <= kLongestSeconds)) {
    return option + ": the time \"" + std::string(text) + "\" must lie between 0 and 1e12 s";
  }
  tick = ticksOfSeconds(seconds);
  return "";
}

std::string readWindow(const std::string& option, std::string_view text, int64_t runTicks,
                       TickWindow& window) {
  // The dash between the times: not a sign at the start or after an exponent.
  size_t dash = std::string_view::npos;
  // Starting at 1 skips a leading sign, and the check for e skips an exponent's: "1e-3-2.5" splits
  // at its second dash into 1e-3 and 2.5.
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '-' && text[i - 1] != 'e' && text[i - 1] != 'E') {
      dash = i;
      break;
    }
  }
  // Without a dash the length is npos, so the whole text is T0 and the end stays at runTicks.
  const std::string_view from = text.substr(0, dash);
  if (std::string error = readTime(option, from, window.first); !error.empty()) return error;
  window.end = runTicks;
  if (dash != std::string_view::npos) {
    if (std::string error = readTime(option, text.substr(dash + 1), window.end); !error.empty()) {
      return error;
    }
  }
  const std::string shown = "@" + std::string(text);
  // The window is already filled in by now, so its contents mean nothing to the caller after a
  // refusal.
  if (window.end > runTicks) {
    return option + ": the window " + shown + " ends after the run, which lasts " +
           secondsText(runTicks) + " s";
  }
  // Compared as ticks after rounding: "1-1.001" is empty because both times fall on tick 200. A
  // lone T0 at the run's end is empty too.
  if (window.first >= window.end) {
    return option + ": the window " + shown + " is empty: T0 must come before T1 within the run";
  }
  return "";
}

}  // namespace bug::experiments
