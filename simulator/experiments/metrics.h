// Measures of a window of a run, from the observations a CSV row shows: the
// bug's centre, its energy and its feet (a foot is down while its footDown
// is not 0), and whether the tick's probe points touched a wall or block.
//
// A window starts at the state after tick first and takes the ticks first + 1
// .. end (or up to the tick in which the bug died). A lift-off is a tick after
// which a foot is up that was down before it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulator/common/constants.h"
#include "simulator/core/trial.h"
#include "simulator/experiments/option_text.h"

namespace bug::experiments {

struct Observation {
  float x = 0.0f;  // arena units
  float y = 0.0f;
  float energy = 0.0f;
  int16_t footDown[kLegCount]{};
  bool touched = false;
};

Observation observe(const Trial& trial);

struct LegMetrics {
  int liftOffs = 0;
  std::optional<double> period;       // s, mean time from a lift-off to the next
  std::optional<double> dutyFactor;   // fraction of the window's ticks after which the foot is down
  std::optional<double> phase;        // 0..1: circular mean of the lift-offs' phase in L1's cycle
  std::optional<double> phaseSpread;  // 0..1: 1 - the length of the mean phase vector
};

enum class Gait { tripod, tetrapod, wave, irregular, standing };
const char* gaitName(Gait gait);

struct Metrics {
  double from = 0.0;                // s
  double to = 0.0;                  // s, the window's end or the death
  double distance = 0.0;            // arena units, start to end of the window
  double pathLength = 0.0;          // arena units
  std::optional<double> meanSpeed;  // units per second along the path
  double aliveSeconds = 0.0;
  std::optional<int64_t> died;  // the tick in which the bug died, up to the window's end
  double energyEaten = 0.0;
  int64_t touches = 0;                      // ticks with a probe point at a wall or block
  std::optional<double> steppingFrequency;  // Hz: lift-offs per leg per second
  Gait gait = Gait::standing;
  LegMetrics legs[kLegCount];
};

// Collects the observations of one window as the run goes.
struct WindowRecorder {
  TickWindow window;
  bool started = false;
  int64_t lastTick = 0;
  Observation start;
  Observation last;
  double pathLength = 0.0;
  double energyEaten = 0.0;
  int64_t touches = 0;
  int64_t downTicks[kLegCount]{};
  std::vector<int64_t> liftOffs[kLegCount];
  std::optional<int64_t> died;
};

// The observation after tick (0: the run start), in tick order; died marks
// the tick in which the bug died, the run's last.
void recordTick(WindowRecorder& recorder, int64_t tick, const Observation& seen, bool died);
Metrics windowMetrics(const WindowRecorder& recorder);
// The metrics of a sequence of observations, the first the window's start
// state and each further one the state after one more tick.
Metrics metricsOf(const std::vector<Observation>& sequence, int64_t firstTick = 0);

}  // namespace bug::experiments
