// The neuron file: three counts and the packed records, little-endian, links
// stored as byte offset + 1 (0 = none).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "simulator/network/records.h"

namespace bug {

enum class ReadStatus { ok, cannotOpen, invalid };

struct ReadResult {
  ReadStatus status = ReadStatus::ok;
  std::string message;  // one line, for cannotOpen and invalid
};

std::vector<uint8_t> encodeNeuronFile(const Network& network);
// Replaces the network by the bytes' contents, or refuses them whole (status
// invalid, network unchanged) when they break a limit of the format.
ReadResult decodeNeuronFile(std::span<const uint8_t> bytes, Network& network);

ReadResult readNeuronFile(const std::string& path, Network& network);
// Replaces the file atomically; returns an empty string on success, else a
// one-line message (an earlier file of that name is then left intact).
std::string writeNeuronFile(const std::string& path, const Network& network);

}  // namespace bug
