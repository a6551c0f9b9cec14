/*
 * Converts the recording's world, graph and frame records to and from byte arrays of fixed size.
 * Fields pass one by one through a Writer or a Reader, so neither struct padding nor the machine's
 * byte order reaches the bytes. Nothing in the bytes marks a field, so each encoder and its
 * decoder must walk the same fields in the same order; a mismatch shifts everything after it.
 */
#include "simulator/run/recording_file.h"

#include <cstring>

namespace bug {

namespace {

// Writes fields one after another at a moving offset.
struct Writer {
  // Points into the caller's array, which must be large enough for all the fields written.
  uint8_t* out;
  int at = 0;
  // Low byte first: 300, or 0x012C, is stored as 2C 01.
  void i16(int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    out[at++] = static_cast<uint8_t>(bits & 0xFF);
    out[at++] = static_cast<uint8_t>(bits >> 8);
  }
  void i8(int8_t value) { out[at++] = static_cast<uint8_t>(value); }
  void u8(uint8_t value) { out[at++] = value; }
  // Copies all 7 bytes, including those after the terminator, so equal names give equal bytes only
  // if their tails are filled alike.
  void name(const char (&text)[7]) {
    std::memcpy(out + at, text, 7);
    at += 7;
  }
};

struct Reader {
  const uint8_t* in;
  int at = 0;
  int16_t i16() {
    // The bytes are joined without a sign, which the final cast restores: FE FF becomes 0xFFFE,
    // read as -2.
    const auto bits = static_cast<uint16_t>(in[at] | in[at + 1] << 8);
    at += 2;
    return static_cast<int16_t>(bits);
  }
  int8_t i8() { return static_cast<int8_t>(in[at++]); }
  uint8_t u8() { return in[at++]; }
  void name(char (&text)[7]) {
    std::memcpy(text, in + at, 7);
    at += 7;
  }
};

// The frame's offsets: head and outline as (dx, dy) pairs, the rest as a
// run of dx values followed by a run of dy values.
template <typename Stream, typename Frame, typename Byte>
void frameOffsets(Stream& stream, Frame& frame, Byte byte) {
  // One walk serves both directions: the encoder passes a callback that writes each offset, the
  // decoder one that assigns to it. A change of order here therefore reaches both at once, but
  // recordings made before it would no longer decode correctly.
  for (auto& p : frame.head) {
    byte(stream, p.dx);
    byte(stream, p.dy);
  }
  for (auto& p : frame.outline) {
    byte(stream, p.dx);
    byte(stream, p.dy);
  }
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

// Every table entry is written, in use or not, so the layout does not depend on the number of
// blocks.
std::array<uint8_t, kRecordingWorldSize> encodeRecordingWorld(const RecordingWorld& world) {
  std::array<uint8_t, kRecordingWorldSize> bytes{};
  Writer w{bytes.data()};
  for (int16_t v : world.radius) w.i16(v);
  for (int16_t v : world.centreX) w.i16(v);
  for (int16_t v : world.centreY) w.i16(v);
  w.i16(world.blockTotal);
  for (int16_t v : world.blockLeft) w.i16(v);
  for (int16_t v : world.blockTop) w.i16(v);
  return bytes;
}

RecordingWorld decodeRecordingWorld(std::span<const uint8_t, kRecordingWorldSize> bytes) {
  RecordingWorld world{};
  Reader r{bytes.data()};
  for (int16_t& v : world.radius) v = r.i16();
  for (int16_t& v : world.centreX) v = r.i16();
  for (int16_t& v : world.centreY) v = r.i16();
  world.blockTotal = r.i16();
  for (int16_t& v : world.blockLeft) v = r.i16();
  for (int16_t& v : world.blockTop) v = r.i16();
  return world;
}

std::array<uint8_t, kRecordedGraphSize> encodeRecordedGraph(const RecordedGraph& graph) {
  std::array<uint8_t, kRecordedGraphSize> bytes{};
  Writer w{bytes.data()};
  w.i16(graph.kind);
  w.name(graph.neuronName);
  w.i16(graph.variable);
  w.i16(graph.scale);
  return bytes;
}

RecordedGraph decodeRecordedGraph(std::span<const uint8_t, kRecordedGraphSize> bytes) {
  RecordedGraph graph{};
  Reader r{bytes.data()};
  graph.kind = r.i16();
  // The name returns exactly as stored, without an added terminator.
  r.name(graph.neuronName);
  graph.variable = r.i16();
  graph.scale = r.i16();
  return graph;
}

std::array<uint8_t, kRecordingFrameSize> encodeRecordingFrame(const RecordingFrame& frame) {
  std::array<uint8_t, kRecordingFrameSize> bytes{};
  Writer w{bytes.data()};
  w.name(frame.iextName);
  w.i16(frame.iextTenths);
  w.i16(frame.energyShown);
  w.i8(frame.plotColumn);
  for (int8_t v : frame.rowsFirst) w.i8(v);
  for (int8_t v : frame.rowsSecond) w.i8(v);
  w.u8(frame.footFlags);
  w.u8(frame.drawFlags);
  w.i16(frame.refX);
  w.i16(frame.refY);
  frameOffsets(w, frame, [](Writer& s, int8_t v) { s.i8(v); });
  return bytes;
}

RecordingFrame decodeRecordingFrame(std::span<const uint8_t, kRecordingFrameSize> bytes) {
  RecordingFrame frame{};
  Reader r{bytes.data()};
  r.name(frame.iextName);
  frame.iextTenths = r.i16();
  frame.energyShown = r.i16();
  frame.plotColumn = r.i8();
  for (int8_t& v : frame.rowsFirst) v = r.i8();
  for (int8_t& v : frame.rowsSecond) v = r.i8();
  frame.footFlags = r.u8();
  frame.drawFlags = r.u8();
  frame.refX = r.i16();
  frame.refY = r.i16();
  // The offset is taken by reference, so that the value read lands in frame itself.
  frameOffsets(r, frame, [](Reader& s, int8_t& v) { v = s.i8(); });
  return frame;
}

}  // namespace bug
