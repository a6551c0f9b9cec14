// What the module's Network and Environment objects hold: a network or an
// environment that trials copy when they are made.
#pragma once

#include <memory>

#include "simulator/files/environment_text.h"
#include "simulator/network/records.h"

namespace bugsim {

struct NetworkObject {
  std::shared_ptr<const bug::Network> network;
};

struct EnvironmentObject {
  std::shared_ptr<const bug::Environment> environment;
};

}  // namespace bugsim
