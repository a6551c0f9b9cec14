// The drawing of each figure of a run on a cairo context.
#pragma once

#include <cairo.h>

#include "simulator/experiments/run_trace.h"

namespace bug::figures {

void drawTrajectory(cairo_t* cr, const experiments::RunTrace& trace);
void drawGait(cairo_t* cr, const experiments::RunTrace& trace);
// The height of the traces figure: two panels per traced neuron.
int tracesHeight(const experiments::RunTrace& trace);
void drawTraces(cairo_t* cr, const experiments::RunTrace& trace);

}  // namespace bug::figures
