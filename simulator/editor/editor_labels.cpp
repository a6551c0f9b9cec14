/*
 * Turns the codes of the network records into fixed words for the screen, and tells which sensory
 * and motor codes count as set. The labels are string literals, so the returned pointers stay
 * valid.
 */
#include "simulator/editor/editor_labels.h"

namespace bug {

namespace {
// On purpose: "Spellings of the editor and the listing" (docs/behaviour-on-purpose.md).
constexpr const char* kSensoryLabels[] = {
    "NONE",          "LEG ANGLE FORWARD", "LEG ANGLE BACKWARD", "ANTENNA CONTACT",
    "ODOR STRENGTH", "ENERGY CAPICITY",   "MOUTH CONTACT"};
}  // namespace

bool hasSensoryFunction(const Neuron& neuron) {
  return neuron.sensoryFunction > kSensoryNone && neuron.sensoryFunction <= kMouthContact;
}

bool hasMotorOutput(const Neuron& neuron) {
  return neuron.motorType == kMotorForce || neuron.motorType == kMotorState;
}

const char* intrinsicLabel(const Neuron& neuron, const IntrinsicCurrent& block) {
  // Tested first, so an unlinked neuron reads OFF whatever the block holds.
  if (neuron.intrinsic == kNoLink) return "OFF";
  return block.isRandom == 0 ? "NON-RANDOM" : "RANDOM";
}

const char* sensoryFunctionLabel(int16_t code) {
  // The range test guards the indexing: -1 or a code above kMouthContact reads NONE. The order of
  // kSensoryLabels must follow the codes.
  return code > kSensoryNone && code <= kMouthContact ? kSensoryLabels[code] : kSensoryLabels[0];
}

const char* motorTypeLabel(int16_t code) {
  if (code == kMotorForce) return "FORCE";
  if (code == kMotorState) return "STATE";
  return "NONE";
}

const char* motorSubtypeLabel(int16_t motorType, int16_t subtype) {
  if (motorType == kMotorForce) {
    if (subtype == kForceForward) return "Forward";
    return subtype == kForceBackward ? "Backward" : "Lateral";
  }
  return subtype == kStateFoot ? "Foot" : "Mouth";
}

const char* connectionTypeLabel(int16_t type) {
  if (type == kDirect) return "DIRECT";
  return type == kGated ? "GATED" : "MODULATED";
}

}  // namespace bug
