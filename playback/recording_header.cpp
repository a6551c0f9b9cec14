/*
 * Reads the start of a recording file and turns its plot records into the simulator's plot slots.
 * The functions read on from the current file position, so the magic has to be read or skipped
 * before the records. recordedGraphSpecs works on the header alone and touches no file.
 */
#include "playback/recording_header.h"

#include <cstring>
#include <span>

#include "platform/binary_io.h"

namespace playback {

bool readRecordingMagic(std::FILE* file) {
  uint8_t bytes[4];
  // A file shorter than four bytes is refused like one with a wrong magic.
  if (std::fread(bytes, 1, 4, file) != 4) return false;
  platform::ByteReader in{bytes};
  int16_t magic = 0;
  int16_t version = 0;
  getInt16(in, magic);
  getInt16(in, version);
  return magic == bug::kRecordingMagic && version == bug::kRecordingVersion;
}

void readRecordingRecords(std::FILE* file, RecordingHeader& header) {
  // Each record is read over its own encoding, so that bytes the file does
  // not hold keep their earlier values.
  auto world = bug::encodeRecordingWorld(header.world);
  (void)std::fread(world.data(), 1, world.size(), file);
  // A short read is no error: if only 10 bytes are left, just the first 10 of the world are
  // replaced.
  header.world = bug::decodeRecordingWorld(world);

  // All plot records are read in one go, so the current ones are first laid end to end, slot k at
  // k * kRecordedGraphSize.
  uint8_t graphs[bug::kGraphSlots * bug::kRecordedGraphSize];
  for (int k = 0; k < bug::kGraphSlots; ++k) {
    const auto bytes = bug::encodeRecordedGraph(header.graphs[k]);
    std::memcpy(graphs + k * bug::kRecordedGraphSize, bytes.data(), bytes.size());
  }
  (void)std::fread(graphs, 1, sizeof graphs, file);
  for (int k = 0; k < bug::kGraphSlots; ++k) {
    header.graphs[k] = bug::decodeRecordedGraph(std::span<const uint8_t, bug::kRecordedGraphSize>(
        graphs + k * bug::kRecordedGraphSize, bug::kRecordedGraphSize));
  }
}

void recordedGraphSpecs(const RecordingHeader& header,
                        bug::GraphSpec (&graphSlots)[bug::kGraphSlots]) {
  for (int k = 0; k < bug::kGraphSlots; ++k) {
    const bug::RecordedGraph& graph = header.graphs[k];
    bug::GraphSpec& graphSlot = graphSlots[k];
    // The reset clears the name as well, so a shorter name leaves nothing of an earlier one
    // behind.
    graphSlot = bug::GraphSpec{};
    graphSlot.kind = graph.kind;
    // The recorded name need not be terminated; the slot's is.
    std::memcpy(graphSlot.neuronName, graph.neuronName, strnlen(graph.neuronName, 6));
    graphSlot.neuronIndex = -1;
    graphSlot.variable = graph.variable;
    graphSlot.scale = graph.scale;
  }
}

}  // namespace playback
