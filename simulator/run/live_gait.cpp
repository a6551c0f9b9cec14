/*
 * Keeps the latest trial states in a ring and condenses them into a short note; startLiveGait must
 * come before the observations of a run.
 */
#include "simulator/run/live_gait.h"

#include <cstdio>
#include <vector>

namespace bug {

void startLiveGait(LiveGait& gait, const Trial& trial) {
  gait.count = 0;
  gait.next = 0;
  observeLiveGait(gait, trial);
}

void observeLiveGait(LiveGait& gait, const Trial& trial) {
  gait.samples[gait.next] = experiments::observe(trial);
  gait.next = (gait.next + 1) % (LiveGait::kTicks + 1);
  if (gait.count <= LiveGait::kTicks) ++gait.count;
}

std::string liveGaitNote(const LiveGait& gait) {
  if (gait.count < 2) return "";
  std::vector<experiments::Observation> sequence;
  const int size = LiveGait::kTicks + 1;
  for (int k = 0; k < gait.count; ++k) {
    // Walks from oldest to newest. In a full ring with next = 5, k = 0 gives (5 - 401 + 0 + 401) %
    // 401 = 5; adding size keeps the dividend from going negative.
    sequence.push_back(gait.samples[(gait.next - gait.count + k + size) % size]);
  }
  const experiments::Metrics m = experiments::metricsOf(sequence);
  char note[80];
  std::snprintf(note, sizeof note, "%s %.1f Hz %.1f units/s", experiments::gaitName(m.gait),
                m.steppingFrequency.value_or(0.0), m.meanSpeed.value_or(0.0));
  return note;
}

}  // namespace bug
