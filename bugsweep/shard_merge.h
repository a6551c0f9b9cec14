// The merge of a sweep's shard databases into one: every shard of the sweep
// once, each complete, all of one sweep file, program and input files. The
// merged database holds what a run of the whole sweep on one machine holds
// (the same info row, the same rows); it is written beside its name and
// renamed over it when whole. An existing file of that name is replaced only
// when it is a database of the same sweep.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "results_db.h"

namespace bugsweep {

// Whether a merge may write the target for the sweep of whole (its info row
// with no shard): no file there, or a database of the same sweep. Its
// write-ahead log is folded in and removed, so that no log of the old file is
// ever applied to the new one. "" or the message.
std::string checkMergeTarget(const std::string& target, const RunInfo& whole);

// "" or the message; rows is the number of trials merged.
std::string mergeShards(const std::string& target, const std::vector<std::string>& shards,
                        int64_t& rows);

}  // namespace bugsweep
