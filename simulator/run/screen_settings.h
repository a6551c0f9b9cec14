// The run screen's settings that outlive a run: which panel is shown and the
// pace of continuous runs.
#pragma once

#include <cstdint>

#include "simulator/run/pace.h"

namespace bug {

struct ScreenSettings {
  int16_t neuronListShown = 0;  // 0: the plots, 1: the neuron list
  int16_t pace = kRealTimePace;
};

}  // namespace bug
