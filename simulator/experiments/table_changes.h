// The changes that edit the network's tables (--set, --weight, --cut), made
// and undone between ticks.
#pragma once

#include <cstdint>
#include <vector>

#include "simulator/experiments/changes.h"
#include "simulator/network/records.h"

namespace bug::experiments {

bool isTableChange(ChangeKind kind);
// Gives every field that a table change reaches its value in original (the
// tables before any change), then makes the changes acting at tick index
// tick (the changes whose window has first <= tick < end), in order. A cut
// connection is taken out of its receiver's list; its record stays in the
// pool, unreached, as a connection deleted in the editor.
void applyTableChanges(Network& net, const Network& original, const std::vector<Change>& changes,
                       int64_t tick);

}  // namespace bug::experiments
