// The figures of a run, each as PNG and SVG in one folder:
//   trajectory   the arena (walls, food patches, blocks) with the bug's path,
//                its start (green) and end (red);
//   gait         stance bars per leg over the measured window, the legs in
//                the gait chart's order (R3 at the top, L1 at the bottom);
//   traces       V (mV) and F of each traced neuron over the measured window;
// with the times at which changes start or end marked as dashed red lines.
// The layouts are given here so that a figure's pixels can be found.
#pragma once

#include <string>

#include "simulator/experiments/run_trace.h"
#include "simulator/figures/plot_frame.h"

namespace bug::figures {

inline constexpr int kTrajectoryWidth = 770;
inline constexpr int kTrajectoryHeight = 740;
// The arena, x from 0 to 956 rightwards and y from 0 to 902 downwards, as
// the run screen shows it.
PlotArea trajectoryArea();
inline constexpr Colour kStartColour{26, 150, 65};
inline constexpr Colour kEndColour{215, 25, 28};
inline constexpr Colour kBlockColour{140, 140, 140};
inline constexpr Colour kPatchColour{158, 217, 158};
inline constexpr Colour kPathColour{31, 95, 191};
inline constexpr double kMarkRadius = 6.0;

inline constexpr int kGaitWidth = 900;
inline constexpr int kGaitHeight = 300;
// Seconds of the measured window across, one row per leg down (row 0 R3 at
// the top .. row 5 L1).
PlotArea gaitArea(const experiments::RunTrace& trace);
// The vertical centre of a leg's row (leg 0..5 as L1..R3).
double gaitRowCentre(const PlotArea& area, int leg);
inline constexpr double kStanceBarHeight = 20.0;
inline constexpr Colour kStanceColour{51, 51, 51};

inline constexpr int kTraceWidth = 900;
inline constexpr int kTracePanelHeight = 150;  // one panel, V or F, with its margins

// Writes trajectory, gait and (when neurons are traced) traces, .png and
// .svg, into the folder, which exists. Returns "" or a one-line message.
std::string writeFigures(const std::string& folder, const experiments::RunTrace& trace);

}  // namespace bug::figures
