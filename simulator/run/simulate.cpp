#include "simulator/run/simulate.h"

namespace bug {

int16_t simulate(platform::Platform&, Simulation&, const std::string&) { return 0; }

}  // namespace bug
