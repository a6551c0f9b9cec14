// The text form of an environment: the bug's pose, the food patches and
// blocks in use (and the stored values of the slots beyond the counts), and
// the five plot slots.
#pragma once

#include <string>
#include <string_view>

#include "simulator/body/world.h"
#include "simulator/files/graph_spec.h"

namespace bug {

// The parts of the simulator's state that the environment file holds.
struct Environment {
  bug::World world = bug::startWorld();
  bug::GraphSpec graphSpecs[bug::kGraphSlots]{};
};

std::string environmentToText(const Environment& environment);
// Throws SourceError (line and reason) on bad input.
Environment environmentFromText(std::string_view source);

}  // namespace bug
