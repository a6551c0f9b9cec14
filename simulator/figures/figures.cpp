/*
 * Writes the figures one after another and returns the first error, leaving the remaining ones
 * undrawn. The lambdas may hold trace by reference because writeFigure runs them before it
 * returns.
 */
#include "simulator/figures/figures.h"

#include <filesystem>

#include "simulator/figures/figure_drawing.h"
#include "simulator/figures/figure_file.h"

namespace bug::figures {

std::string writeFigures(const std::string& folder, const experiments::RunTrace& trace) {
  const std::filesystem::path dir(folder);
  if (std::string error =
          writeFigure((dir / "trajectory").string(), kTrajectoryWidth, kTrajectoryHeight,
                      [&](cairo_t* cr) { drawTrajectory(cr, trace); });
      !error.empty()) {
    return error;
  }
  if (std::string error = writeFigure((dir / "gait").string(), kGaitWidth, kGaitHeight,
                                      [&](cairo_t* cr) { drawGait(cr, trace); });
      !error.empty()) {
    return error;
  }
  if (trace.neurons.empty()) return "";
  // The height grows with the neurons, so it is worked out from the same trace that drawTraces
  // lays out.
  return writeFigure((dir / "traces").string(), kTraceWidth, tracesHeight(trace),
                     [&](cairo_t* cr) { drawTraces(cr, trace); });
}

}  // namespace bug::figures
