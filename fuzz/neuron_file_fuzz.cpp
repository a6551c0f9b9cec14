// Any bytes either decode into a network that encodes back to the same
// bytes, or are refused with the network unchanged.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "simulator/files/neuron_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  auto network = std::make_unique<bug::Network>();
  const std::vector<uint8_t> before = bug::encodeNeuronFile(*network);
  bug::ReadResult result = bug::decodeNeuronFile(bytes, *network);
  std::vector<uint8_t> after = bug::encodeNeuronFile(*network);
  if (result.status != bug::ReadStatus::ok) {
    if (after != before || result.message.empty()) std::abort();
    return 0;
  }
  // Unnamed neurons are dropped on writing and bytes after the last record are
  // not part of the file; anything else must come back unchanged.
  bool allNamed = true;
  for (int i = 0; i < network->neuronCount; ++i) allNamed &= network->neurons[i].name[0] != 0;
  if (allNamed && (after.size() > size || !std::equal(after.begin(), after.end(), data)))
    std::abort();
  return 0;
}
