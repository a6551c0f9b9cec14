// The 145-byte environment file: bug pose, food patches, blocks, plot slots.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "simulator/body/world.h"
#include "simulator/files/graph_spec.h"
#include "simulator/files/neuron_file.h"

namespace bug {

inline constexpr int kEnvironmentFileSize = 145;

std::vector<uint8_t> encodeEnvironmentFile(const World& world,
                                           const GraphSpec (&graphSpecs)[kGraphSlots]);
// A short file fills the fields its bytes reach; a count outside 0..3 or 0..9
// refuses the file whole (nothing changed).
ReadResult decodeEnvironmentFile(std::span<const uint8_t> bytes, World& world,
                                 GraphSpec (&graphSpecs)[kGraphSlots]);
ReadResult readEnvironmentFile(const std::string& path, World& world,
                               GraphSpec (&graphSpecs)[kGraphSlots]);
std::string writeEnvironmentFile(const std::string& path, const World& world,
                                 const GraphSpec (&graphSpecs)[kGraphSlots]);

}  // namespace bug
