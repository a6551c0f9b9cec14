/*
 * Converts the world, graph and frame records of a recording between structs and fixed-size byte
 * arrays. An encoder appends the fields one by one to a ByteWriter and copies the result into an
 * array; its decoder reads them back in the same order into a zeroed struct. The bytes carry no
 * tags or lengths, so the order of the calls is the format: a change on one side needs the same
 * change on the other and in the size constants.
 */
#include "simulator/files/recording_file.h"

#include <algorithm>

#include "platform/binary_io.h"

namespace bug {

namespace {

using platform::ByteReader;
using platform::ByteWriter;

template <size_t size>
std::array<uint8_t, size> toArray(const ByteWriter& out) {
  // Fewer than size bytes leave zeros at the end and more are cut, both without an error, so each
  // size constant has to equal the sum of the field widths.
  std::array<uint8_t, size> bytes{};
  std::copy_n(out.bytes.begin(), std::min(size, out.bytes.size()), bytes.begin());
  return bytes;
}

// The frame's offsets: head and outline as (dx, dy) pairs, the rest as a
// run of dx values followed by a run of dy values.
template <typename Stream, typename Frame, typename Byte>
void frameOffsets(Stream& stream, Frame& frame, Byte byte) {
  // Encoding passes a const frame and decoding a mutable one; auto& fits both, so one function
  // fixes the offset order for both directions.
  for (auto& p : frame.head) {
    byte(stream, p.dx);
    byte(stream, p.dy);
  }
  for (auto& p : frame.outline) {
    byte(stream, p.dx);
    byte(stream, p.dy);
  }
  // For the six feet this gives dx0..dx5 and then dy0..dy5, 12 bytes.
  auto runs = [&](auto& points) {
    for (auto& p : points) byte(stream, p.dx);
    for (auto& p : points) byte(stream, p.dy);
  };
  runs(frame.foot);
  runs(frame.hip);
  runs(frame.antennaTip);
  runs(frame.antennaBase);
  runs(frame.rearTip);
  runs(frame.rearBase);
}

}  // namespace

// Nine int16 for the patches, one for the total and 18 for the blocks: 18 + 2 + 36 = 56 bytes. All
// slots are written, used or not, which keeps the length constant.
std::array<uint8_t, kRecordingWorldSize> encodeRecordingWorld(const RecordingWorld& world) {
  ByteWriter w;
  for (int16_t v : world.radius) putInt16(w, v);
  for (int16_t v : world.centreX) putInt16(w, v);
  for (int16_t v : world.centreY) putInt16(w, v);
  putInt16(w, world.blockTotal);
  for (int16_t v : world.blockLeft) putInt16(w, v);
  for (int16_t v : world.blockTop) putInt16(w, v);
  return toArray<kRecordingWorldSize>(w);
}

RecordingWorld decodeRecordingWorld(std::span<const uint8_t, kRecordingWorldSize> bytes) {
  RecordingWorld world{};
  ByteReader r{bytes};
  for (int16_t& v : world.radius) getInt16(r, v);
  for (int16_t& v : world.centreX) getInt16(r, v);
  for (int16_t& v : world.centreY) getInt16(r, v);
  getInt16(r, world.blockTotal);
  for (int16_t& v : world.blockLeft) getInt16(r, v);
  for (int16_t& v : world.blockTop) getInt16(r, v);
  return world;
}

std::array<uint8_t, kRecordedGraphSize> encodeRecordedGraph(const RecordedGraph& graph) {
  ByteWriter w;
  putInt16(w, graph.kind);
  // All seven name bytes go out, including those after the terminator: 2 + 7 + 2 + 2 = 13.
  putBytes(w, graph.neuronName, sizeof graph.neuronName);
  putInt16(w, graph.variable);
  putInt16(w, graph.scale);
  return toArray<kRecordedGraphSize>(w);
}

RecordedGraph decodeRecordedGraph(std::span<const uint8_t, kRecordedGraphSize> bytes) {
  RecordedGraph graph{};
  ByteReader r{bytes};
  getInt16(r, graph.kind);
  getBytes(r, graph.neuronName, sizeof graph.neuronName);
  getInt16(r, graph.variable);
  getInt16(r, graph.scale);
  return graph;
}

// The fields up to refY take 28 bytes and the offsets 58, together 86.
std::array<uint8_t, kRecordingFrameSize> encodeRecordingFrame(const RecordingFrame& frame) {
  ByteWriter w;
  putBytes(w, frame.iextName, sizeof frame.iextName);
  putInt16(w, frame.iextTenths);
  putInt16(w, frame.energyShown);
  putInt8(w, frame.plotColumn);
  for (int8_t v : frame.rowsFirst) putInt8(w, v);
  for (int8_t v : frame.rowsSecond) putInt8(w, v);
  putUint8(w, frame.footFlags);
  putUint8(w, frame.drawFlags);
  putInt16(w, frame.refX);
  putInt16(w, frame.refY);
  frameOffsets(w, frame, [](ByteWriter& out, int8_t v) { putInt8(out, v); });
  return toArray<kRecordingFrameSize>(w);
}

RecordingFrame decodeRecordingFrame(std::span<const uint8_t, kRecordingFrameSize> bytes) {
  RecordingFrame frame{};
  ByteReader r{bytes};
  getBytes(r, frame.iextName, sizeof frame.iextName);
  getInt16(r, frame.iextTenths);
  getInt16(r, frame.energyShown);
  getInt8(r, frame.plotColumn);
  for (int8_t& v : frame.rowsFirst) getInt8(r, v);
  for (int8_t& v : frame.rowsSecond) getInt8(r, v);
  getUint8(r, frame.footFlags);
  getUint8(r, frame.drawFlags);
  getInt16(r, frame.refX);
  getInt16(r, frame.refY);
  frameOffsets(r, frame, [](ByteReader& in, int8_t& v) { getInt8(in, v); });
  return frame;
}

}  // namespace bug
