/*
 * Stacks two panels per traced neuron, V above F, down one page. drawTraces chooses the value
 * ranges and moves top down by one panel at a time, drawPanel sets up the area with its axes and
 * title, and drawSeries draws the samples. tracesHeight must give the height of the surface, since
 * the panels are placed by the same count.
 */
#include <algorithm>

#include "simulator/figures/figure_drawing.h"
#include "simulator/figures/figures.h"

namespace bug::figures {
namespace {

constexpr Colour kVoltageColour{31, 95, 191};
constexpr Colour kRateColour{26, 140, 64};

void drawSeries(cairo_t* cr, const PlotArea& area, const experiments::RunTrace& trace,
                const std::vector<float>& low, const std::vector<float>& high, Colour colour) {
  setColour(cr, colour);
  cairo_set_line_width(cr, 1.2);
  for (size_t i = 0; i < low.size(); ++i) {
    // A sample stands at the last tick of its bucket: with first 1000 and bucket 5, sample 0 is
    // drawn at tick 1005.
    const double t =
        experiments::secondsOfTicks(trace.window.first + int64_t(i + 1) * trace.bucket);
    (i == 0 ? cairo_move_to : cairo_line_to)(cr, area.px(t), area.py(low[i]));
    // A sample that covers a range gets a stroke from its low to its high, so a short spike inside
    // a bucket stays visible.
    if (high[i] != low[i]) cairo_line_to(cr, area.px(t), area.py(high[i]));
  }
  cairo_stroke(cr);
}

void drawPanel(cairo_t* cr, double top, const experiments::RunTrace& trace,
               const std::string& title, const std::string& unit, const std::vector<float>& low,
               const std::vector<float>& high, double y0, double y1, Colour colour) {
  const double from = experiments::secondsOfTicks(trace.window.first);
  // A run that stopped inside the window is scaled to the time it reached; first + 1 keeps the
  // width above zero, since px divides by it.
  const double to = experiments::secondsOfTicks(
      std::max(trace.window.first + 1, std::min(trace.window.end, trace.lastTick)));
  const PlotArea area{70.0, top + 26.0, kTraceWidth - 90.0, kTracePanelHeight - 66.0, from, to,
                      y0,   y1};
  drawAxes(cr, area, "time (s)", unit, true);
  drawSeries(cr, area, trace, low, high, colour);
  drawEventLines(cr, area, trace.events);
  // drawEventLines restores the series colour, so black has to be set again for the title.
  setColour(cr, kBlack);
  drawText(cr, title, area.left, top + 18, 0.0, 0.0, 13.0);
}

}  // namespace

int tracesHeight(const experiments::RunTrace& trace) {
  // Three neurons give 6 panels, 900 pixels; with none, one panel's height keeps the page from
  // being zero high.
  return std::max<int>(1, 2 * int(trace.neurons.size())) * kTracePanelHeight;
}

void drawTraces(cairo_t* cr, const experiments::RunTrace& trace) {
  fillBackground(cr, kTraceWidth, tracesHeight(trace));
  double top = 0.0;
  for (const experiments::NeuronTrace& neuron : trace.neurons) {
    double low = 0.0, high = 0.0;
    if (!neuron.vLow.empty()) {
      low = *std::min_element(neuron.vLow.begin(), neuron.vLow.end());
      high = *std::max_element(neuron.vHigh.begin(), neuron.vHigh.end());
    }
    // Leaves 5 percent free at each end: -60 to -40 mV is shown as -61 to -39. A constant V gets 1
    // mV on each side, as py would otherwise divide by zero.
    const double margin = high > low ? (high - low) * 0.05 : 1.0;
    drawPanel(cr, top, trace, neuron.name + ": membrane voltage V", "V (mV)", neuron.vLow,
              neuron.vHigh, low - margin, high + margin, kVoltageColour);
    top += kTracePanelHeight;
    // F has a fixed range, so panels of different neurons compare directly, and the extra 0.05
    // keeps lines at 0 and 1 off the frame.
    drawPanel(cr, top, trace, neuron.name + ": firing frequency F (fraction of the maximum)", "F",
              neuron.fLow, neuron.fHigh, -0.05, 1.05, kRateColour);
    top += kTracePanelHeight;
  }
}

}  // namespace bug::figures
