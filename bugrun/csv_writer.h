// The CSV rows of a run: the trajectory fields of the trial's state (the
// bug's pose, energy, feet and mouth, then V, F and I of every named neuron).
#pragma once

#include <cstdint>
#include <string>

#include "simulator/core/trial.h"

namespace bugrun {

// Appends the header row.
void appendCsvHeader(std::string& out, const bug::Trial& trial);
// Appends the state after tick (0 for the run-start state).
void appendCsvRow(std::string& out, const bug::Trial& trial, int64_t tick);
// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

}  // namespace bugrun
