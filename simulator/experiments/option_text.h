// The words of the experiment options: simulated times and time windows, with
// one-line refusals that name the option. Numbers follow the one grammar of
// the command lines (platform/number_option.h): decimal only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bug::experiments {

// A window of ticks: it covers ticks first + 1 .. end of the run (tick k runs
// from (k - 1) x timeStep to k x timeStep), and its measurements start from
// the state after tick first.
struct TickWindow {
  int64_t first = 0;
  int64_t end = 0;
};

// Reads a decimal real; "" or the refusal.
std::string readReal(const std::string& option, std::string_view text, double& value);
// The constant external current in nanoamperes (the NA of --iext NAME=NA),
// below 100 in size as a float.
std::string readIextCurrent(const std::string& option, std::string_view text, float& nanoamperes);
// The start energy (--energy E): a decimal real that a float holds.
std::string readStartEnergy(const std::string& option, std::string_view text, float& energy);
// The length of a run in seconds (--seconds S), 0 to 1e12, as a tick count.
std::string readRunSeconds(const std::string& option, std::string_view text, int64_t& ticks);
// The run loop's redraw interval (--display-interval D): 2, 4, 8, 16, 32 or 64.
std::string readDisplayInterval(const std::string& option, std::string_view text,
                                int16_t& interval);
// A simulated time in seconds, 0 or more, as a tick count (rounded to the
// nearest tick, as --seconds is).
std::string readTime(const std::string& option, std::string_view text, int64_t& tick);
// "T0-T1" (or "T0", to the end of the run) within a run of runTicks ticks;
// T0 must come before T1 and T1 must not lie beyond the run.
std::string readWindow(const std::string& option, std::string_view text, int64_t runTicks,
                       TickWindow& window);
// The tick count of seconds, rounded to the nearest tick as --seconds
// rounds: seconds / timeStep.
int64_t ticksOfSeconds(double seconds);
// Times are reported as ticks x 0.005 s, the tick's nominal length (timeStep
// is its float32, 0.004999999888).
inline constexpr double kSecondsPerTick = 0.005;
double secondsOfTicks(int64_t ticks);
// The seconds of a tick count as short text ("2.5").
std::string secondsText(int64_t ticks);

}  // namespace bug::experiments
