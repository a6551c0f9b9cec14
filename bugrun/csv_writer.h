// The CSV rows of a run: the trajectory fields of the trial's state (the
// bug's pose, energy, feet and mouth, then V, F and I of every named neuron).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "simulator/core/trial.h"

namespace bugrun {

// Writes the header row.
void writeCsvHeader(std::FILE* out, const bug::Trial& trial);
// Writes the state after tick (0 for the run-start state).
void writeCsvRow(std::FILE* out, const bug::Trial& trial, int64_t tick);
// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

}  // namespace bugrun
