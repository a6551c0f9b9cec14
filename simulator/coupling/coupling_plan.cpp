/*
 * Sorts the named neurons into one list per sensory function and one per motor kind, copying their
 * parameters so that the tick need not look at names again. A neuron can enter one sensory list
 * and one motor list.
 */
#include "simulator/coupling/coupling_plan.h"

#include "simulator/common/conversions.h"
#include "simulator/coupling/sensory_motor.h"

namespace bug {

void buildCouplingPlan(const Network& net, CouplingPlan& plan) {
  // Only the counts are cleared; old entries beyond them are not read.
  for (SensoryList& list : plan.sensory) list.count = 0;
  for (MotorList& list : plan.motor) list.count = 0;
  const int count = countInUse(net.neuronCount, kMaxNeurons);
  for (int i = 0; i < count; ++i) {
    const Neuron& n = net.neurons[i];
    if (n.name[0] == '\0') continue;
    const int16_t slot = static_cast<int16_t>(i);
    const NeuronCoupling coupling = couplingOf(n.name);
    // This test also keeps sensoryFunction within the bounds of plan.sensory, which it indexes
    // next.
    if (givesSensoryCurrent(n, coupling)) {
      SensoryList& list = plan.sensory[n.sensoryFunction];
      list.inputs[list.count++] = sensoryInputOf(n, coupling, slot);
    }
    const MotorKind kind = motorKindOf(n, coupling);
    if (kind != MotorKind::none) {
      MotorList& list = plan.motor[static_cast<int>(kind)];
      list.outputs[list.count++] = motorOutputOf(n, coupling, slot);
    }
  }
}

}  // namespace bug
