// The metrics as JSON: the measured window's keys at the top, the named
// windows under "windows". Values that a window cannot give (a period
// without two lift-offs, a speed of an empty window) are null.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "simulator/experiments/metrics.h"

namespace bug::experiments {

std::string metricsJson(const Metrics& measured,
                        const std::vector<std::pair<std::string, Metrics>>& windows);

}  // namespace bug::experiments
