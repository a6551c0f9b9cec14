// The keys of a sweep's [vary] table: the names of bugrun's experiment
// options, each naming what one number of a trial sets.
//   "iext.NAME"        --iext NAME=NA      the constant external current
//   "NEURON.FIELD"     --set NEURON.FIELD=VALUE
//   "weight.FROM>TO"   --weight FROM>TO=NA
//   "start.x", "start.y", "start.heading"   --start X,Y,HEADING (the others
//                      from the environment file)
//   "energy"           --energy E
//   "seed"             --seed N
// The words iext, weight and start come before neuron names: "iext.Gmem" is
// the current into a neuron Gmem.
#pragma once

#include <string>

namespace bugsweep {

enum class VaryTarget { iext, set, weight, startX, startY, startHeading, energy, seed };

struct VaryKey {
  VaryTarget target = VaryTarget::set;
  std::string name;  // iext: the neuron; set: "NEURON.FIELD"; weight: "FROM>TO"
};

// The target of a key; "" or the refusal (a key that names no option).
std::string readVaryKey(const std::string& key, VaryKey& vary);

// The option text of a value for a key that takes one (set, weight, iext):
// "PL1.Gmem=0.25", "CMD>PL1=1.5", "CMD=4".
std::string optionText(const VaryKey& vary, const std::string& value);

// A real as the shortest decimal that reads back to the same double, in the
// one number grammar of the command lines ("0.25", "1e-07", "4").
std::string decimalText(double value);

}  // namespace bugsweep
