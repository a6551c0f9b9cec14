#include "simulator/editor/neuron_editor.h"

namespace bug {

void neuronEditor(platform::Platform&, Network&, std::string&) {}

}  // namespace bug
