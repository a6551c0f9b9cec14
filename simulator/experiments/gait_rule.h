// The gait label of a window from its legs' metrics (phases relative to L1,
// in cycles):
//   standing   no leg lifted off twice in the window (no step cycle, so a
//              window shorter than one cycle reads standing too);
//   irregular  a leg without a period or a phase, a phase spread above
//              kMaxPhaseSpread, or a period more than kPeriodTolerance away
//              from L1's; or phases that fit none of the patterns below.
// Legs whose phases lie within kPhaseTolerance of each other (directly or
// through other legs) step together as one group:
//   tripod     two groups, L1 L3 R2 and L2 R1 R3, half a cycle apart
//              (within kPhaseTolerance);
//   tetrapod   three groups of a left and a right leg of different segments,
//              a third of a cycle apart (within kPhaseTolerance);
//   wave       six groups, and on each side the hind leg lifts first, then
//              the middle, then the front leg.
#pragma once

#include "simulator/experiments/metrics.h"

namespace bug::experiments {

inline constexpr double kPhaseTolerance = 0.1;    // cycles
inline constexpr double kMaxPhaseSpread = 0.1;    // 1 - mean vector length
inline constexpr double kPeriodTolerance = 0.25;  // relative difference from L1's period

Gait classifyGait(const LegMetrics (&legs)[kLegCount]);

}  // namespace bug::experiments
