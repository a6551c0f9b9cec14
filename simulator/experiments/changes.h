// The changes an experiment makes to a trial, read from the text of their
// options: parameters (--set, --weight, --cut), which edit the network's
// tables, and perturbations (--iext pulses, --clamp, --lesion, --lift), which
// act inside the tick. Each acts for a window of ticks, the whole run unless
// its text ends in "@T0-T1" or "@T0".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/common/constants.h"
#include "simulator/experiments/option_text.h"
#include "simulator/network/records.h"

namespace bug::experiments {

// The kinds in the order in which changes of one tick are applied: the
// tables first, then the perturbations, a lesion after a clamp of the same
// neuron so that the lesion holds. Changes of one kind keep the order given.
enum class ChangeKind : int16_t { set, weight, cut, pulse, clamp, lesion, lift };

// The field of a neuron that --set changes: a real of the neuron record, a
// real of its intrinsic block (the slot of kIntrinsicFields), or the code of
// its sensory function.
struct FieldTarget {
  float Neuron::*neuronReal = nullptr;
  int intrinsicSlot = -1;
  bool sensoryCode = false;
};

struct Change {
  ChangeKind kind = ChangeKind::set;
  std::string option;  // the option or protocol line it came from, for messages
  TickWindow window;
  int16_t neuron = -1;               // the neuron; the receiving neuron for weight and cut
  FieldTarget field;                 // set
  float real = 0.0f;                 // set: the stored value; weight: the current, A
  int16_t code = 0;                  // set of the sensory function
  std::vector<int16_t> connections;  // weight, cut: the records from the sender in the list
  double amount = 0.0;               // pulse: nA; clamp: V
  int16_t leg = -1;                  // lift: 0..5 as L1..R3
};

// The option that gives each kind ("--set", ...; pulses are "--iext").
const char* optionOf(ChangeKind kind);
// Reads the text of one change for a run of runTicks ticks, resolving its
// names in the network; where names the source in messages (the option, or
// the protocol's file and line). Returns "" or a one-line refusal.
std::string readChange(ChangeKind kind, const std::string& where, const std::string& text,
                       const Network& net, int64_t runTicks, Change& change);
// The leg of a name "L1" .. "R3", or -1.
int16_t legOfName(const std::string& name);
extern const char* const kLegNames[kLegCount];

}  // namespace bug::experiments
