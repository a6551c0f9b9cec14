/*
 * Converts a Network to and from the packed binary neuron file. Writing goes from writeNeuronFile
 * through encodeNeuronFile to one put function per record type; reading goes from readNeuronFile
 * through decodeNeuronFile to decodeInto, which passes a Decoder along. The put functions and the
 * reads in decodeInto must agree on field order and on the record size constants, since nothing in
 * the file describes its layout. The first check that fails leaves its message in the Decoder and
 * ends the decoding.
 */
#include "simulator/files/neuron_file.h"

#include <cstring>
#include <memory>

#include "platform/atomic_file.h"
#include "platform/binary_io.h"
#include "platform/input_file.h"

namespace bug {
namespace {

using platform::ByteReader;
using platform::ByteWriter;

// With a 7-byte name, a neuron takes 7 + 8 floats + 5 two-byte fields = 49 bytes, an intrinsic 9
// floats + 2 two-byte fields = 40, and a connection 2 names + 2 floats + 5 two-byte fields = 32.
// Adding a field means changing the size, the put function and decodeInto together.
constexpr int kNeuronRecordSize = 49;
constexpr int kIntrinsicRecordSize = 40;
constexpr int kConnectionRecordSize = 32;
// The 6 is the three two-byte counts; the rest is every table at its limit.
constexpr size_t kLargestFile = 6 + kNeuronRecordSize * kMaxNeurons +
                                kIntrinsicRecordSize * kMaxIntrinsics +
                                kConnectionRecordSize * kMaxConnections;

// A link is stored as the record's byte offset in its table plus 1, 0 = none.
uint16_t storedLink(int16_t index, int recordSize) {
  // Any negative index counts as no link.
  if (index < 0) return 0;
  // Record 2 of a 40-byte table becomes 2 * 40 + 1 = 81, and record 0 becomes 1, which keeps it
  // apart from "none". The result has to fit 16 bits: the highest index that does is 1638 for
  // 40-byte records and 2047 for 32-byte ones.
  return static_cast<uint16_t>(index * recordSize + 1);
}

// Must write exactly kNeuronRecordSize bytes, because the reader skips over the neuron table by
// that size. The two links refer to different tables and so use different record sizes.
void putNeuron(ByteWriter& out, const Neuron& n) {
  putBytes(out, n.name, kNameSize);
  putFloat32(out, n.Gmem);
  putFloat32(out, n.Cmem);
  putFloat32(out, n.Vt);
  putFloat32(out, n.Fmin);
  putFloat32(out, n.Gain);
  putUint16(out, storedLink(n.intrinsic, kIntrinsicRecordSize));
  putInt16(out, n.sensoryFunction);
  putFloat32(out, n.sensoryParam1);
  putFloat32(out, n.sensoryParam2);
  putInt16(out, n.motorType);
  putInt16(out, n.motorSubtype);
  putFloat32(out, n.motorParam);
  putUint16(out, storedLink(n.connections, kConnectionRecordSize));
}

void putIntrinsic(ByteWriter& out, const IntrinsicCurrent& c) {
  putInt16(out, c.isRandom);
  putFloat32(out, c.LIC);
  putFloat32(out, c.lowParam1);
  putFloat32(out, c.lowParam2);
  putFloat32(out, c.lowParam3);
  putFloat32(out, c.HIC);
  putFloat32(out, c.highParam1);
  putFloat32(out, c.highParam2);
  putInt16(out, c.inHigh);
  putFloat32(out, c.timer);
  putFloat32(out, c.phaseDuration);
}

void putConnection(ByteWriter& out, const Connection& c) {
  putBytes(out, c.senderName, kNameSize);
  putInt16(out, c.senderIndex);
  putFloat32(out, c.current);
  putInt16(out, c.type);
  putBytes(out, c.compoundName, kNameSize);
  putInt16(out, c.compoundIndex);
  putFloat32(out, c.compoundCurrent);
  putInt16(out, c.state);
  putUint16(out, storedLink(c.next, kConnectionRecordSize));
}

// Reading: every record is complete (the length was checked against the
// counts first), so the field reads cannot run past the end.
struct Decoder {
  // Its position is the shared state of all the get functions: each one reads where the last
  // stopped, so their calls must follow the file's field order.
  ByteReader in;
  std::string message;
};

std::string recordField(const char* field, const char* record, int index) {
  // Messages count records from 1, the code from 0.
  return std::string("the ") + field + " of " + record + " " + std::to_string(index + 1);
}

bool getName(Decoder& d, char (&name)[kNameSize], const char* field, const char* record,
             int index) {
  // All bytes of the field are taken over, including those after the terminator. A field without
  // any zero byte is refused, as the name would have no end.
  getBytes(d.in, name, kNameSize);
  if (std::memchr(name, 0, kNameSize) != nullptr) return true;
  d.message = "Damaged neuron file: " + recordField(field, record, index) + " is over 6 characters";
  return false;
}

// Turns a stored link back into a record index; refuses any value that is not
// the offset of a record below count.
bool getLink(Decoder& d, int16_t& link, int recordSize, int count, const char* field,
             const char* record, int index) {
  uint16_t stored = 0;
  // The result needs no check, because haveRecords has already confirmed that the whole table is
  // present.
  getUint16(d.in, stored);
  if (stored == 0) {
    link = kNoLink;
    return true;
  }
  int offset = stored - 1;
  // With 40-byte records and a count of 3, stored 81 gives offset 80 and index 2. Stored 50 gives
  // 49, which is inside a record, and stored 121 gives index 3, which is past the table; both are
  // refused.
  if (offset % recordSize == 0 && offset / recordSize < count) {
    link = static_cast<int16_t>(offset / recordSize);
    return true;
  }
  d.message = "Damaged neuron file: " + recordField(field, record, index) +
              " points to no record (" + std::to_string(stored) + ")";
  return false;
}

bool getCount(Decoder& d, int16_t& count, int limit, const char* what) {
  // A missing count and one out of range get separate messages. The count is signed, so a negative
  // value has to be ruled out before it is used as a size.
  if (!getInt16(d.in, count)) {
    d.message = std::string("Damaged neuron file: it ends before the count of ") + what;
    return false;
  }
  if (count >= 0 && count <= limit) return true;
  d.message = std::string("Damaged neuron file: ") + std::to_string(count) + " " + what +
              " (0 to " + std::to_string(limit) + " allowed)";
  return false;
}

bool haveRecords(Decoder& d, int count, int recordSize, const char* what) {
  // Two neurons, for example, need 98 bytes to be left. This must run after getCount, which
  // guarantees that count is not negative.
  if (remaining(d.in) >= static_cast<size_t>(count) * recordSize) return true;
  d.message = std::string("Damaged neuron file: it ends within its ") + what;
  return false;
}

// The links of the neurons point into the tables that follow them, so the
// neuron records are kept as they stand until the counts of those tables are
// known.
bool decodeInto(Decoder& d, Network& net) {
  int16_t neuronCount, intrinsicCount, connectionCount;
  if (!getCount(d, neuronCount, kMaxNeurons, "neurons")) return false;
  if (!haveRecords(d, neuronCount, kNeuronRecordSize, "neurons")) return false;
  // Remembers where the neuron table starts and steps over it; the second visit below comes back
  // to this place.
  size_t neuronsAt = d.in.position;
  d.in.position += static_cast<size_t>(neuronCount) * kNeuronRecordSize;

  if (!getCount(d, intrinsicCount, kMaxIntrinsics, "intrinsic currents")) return false;
  if (!haveRecords(d, intrinsicCount, kIntrinsicRecordSize, "intrinsic currents")) return false;
  for (int i = 0; i < intrinsicCount; ++i) {
    IntrinsicCurrent& c = net.intrinsics[i];
    getInt16(d.in, c.isRandom);
    getFloat32(d.in, c.LIC);
    getFloat32(d.in, c.lowParam1);
    getFloat32(d.in, c.lowParam2);
    getFloat32(d.in, c.lowParam3);
    getFloat32(d.in, c.HIC);
    getFloat32(d.in, c.highParam1);
    getFloat32(d.in, c.highParam2);
    getInt16(d.in, c.inHigh);
    getFloat32(d.in, c.timer);
    getFloat32(d.in, c.phaseDuration);
  }

  if (!getCount(d, connectionCount, kMaxConnections, "connections")) return false;
  if (!haveRecords(d, connectionCount, kConnectionRecordSize, "connections")) return false;
  // The count of this table is already known, so a next link may point forward to a record that
  // has not been read yet.
  for (int i = 0; i < connectionCount; ++i) {
    Connection& c = net.connectionPool[i];
    if (!getName(d, c.senderName, "sender name", "connection", i)) return false;
    getInt16(d.in, c.senderIndex);
    getFloat32(d.in, c.current);
    getInt16(d.in, c.type);
    if (!getName(d, c.compoundName, "compound name", "connection", i)) return false;
    getInt16(d.in, c.compoundIndex);
    getFloat32(d.in, c.compoundCurrent);
    getInt16(d.in, c.state);
    if (!getLink(d, c.next, kConnectionRecordSize, connectionCount, "next link", "connection", i))
      return false;
  }

  // Both table counts are known now, so the neurons' links can be checked as they are read. The
  // position ends up behind the neuron table, not at the end of the data.
  d.in.position = neuronsAt;
  for (int i = 0; i < neuronCount; ++i) {
    Neuron& n = net.neurons[i];
    if (!getName(d, n.name, "name", "neuron", i)) return false;
    getFloat32(d.in, n.Gmem);
    getFloat32(d.in, n.Cmem);
    getFloat32(d.in, n.Vt);
    getFloat32(d.in, n.Fmin);
    getFloat32(d.in, n.Gain);
    if (!getLink(d, n.intrinsic, kIntrinsicRecordSize, intrinsicCount, "intrinsic link", "neuron",
                 i))
      return false;
    getInt16(d.in, n.sensoryFunction);
    getFloat32(d.in, n.sensoryParam1);
    getFloat32(d.in, n.sensoryParam2);
    getInt16(d.in, n.motorType);
    getInt16(d.in, n.motorSubtype);
    getFloat32(d.in, n.motorParam);
    if (!getLink(d, n.connections, kConnectionRecordSize, connectionCount, "connection link",
                 "neuron", i))
      return false;
  }
  // Set only after every record has passed, though the records themselves are filled in along the
  // way; on failure net is left half changed, which is why the caller passes a copy.
  net.neuronCount = neuronCount;
  net.intrinsicCount = intrinsicCount;
  net.connectionCount = connectionCount;
  return true;
}

}  // namespace

// Neurons without a name are left out, whereas the other two tables are written whole, so the
// stored links keep their targets.
std::vector<uint8_t> encodeNeuronFile(const Network& network) {
  ByteWriter out;
  // The count precedes the records, so it is worked out in a pass of its own. Both loops must use
  // the same test, or the reader would look for the next count in the wrong place.
  int16_t named = 0;
  for (int i = 0; i < network.neuronCount; ++i)
    if (network.neurons[i].name[0] != 0) ++named;
  putInt16(out, named);
  for (int i = 0; i < network.neuronCount; ++i)
    if (network.neurons[i].name[0] != 0) putNeuron(out, network.neurons[i]);
  putInt16(out, network.intrinsicCount);
  for (int i = 0; i < network.intrinsicCount; ++i) putIntrinsic(out, network.intrinsics[i]);
  putInt16(out, network.connectionCount);
  for (int i = 0; i < network.connectionCount; ++i) putConnection(out, network.connectionPool[i]);
  return out.bytes;
}

ReadResult decodeNeuronFile(std::span<const uint8_t> bytes, Network& network) {
  // Decode into a copy so that a refused file leaves the network as it was;
  // the copy also keeps the states and the slots beyond the new counts.
  auto staged = std::make_unique<Network>(network);
  // The copy is assigned back only after decodeInto succeeds; on refusal the caller gets the
  // Decoder's message.
  Decoder d{ByteReader{bytes}, {}};
  if (!decodeInto(d, *staged)) return {ReadStatus::invalid, d.message};
  network = *staged;
  return {};
}

ReadResult readNeuronFile(const std::string& path, Network& network) {
  // A failed read is reported as cannotOpen with the platform's message, while bad contents come
  // back from the decoder as invalid.
  std::vector<uint8_t> bytes;
  std::string error;
  // Bytes beyond the largest valid file are never part of it.
  if (!platform::readFileStart(path, kLargestFile, bytes, error))
    return {ReadStatus::cannotOpen, error};
  return decodeNeuronFile(bytes, network);
}

std::string writeNeuronFile(const std::string& path, const Network& network) {
  return platform::replaceFile(path, encodeNeuronFile(network));
}

}  // namespace bug
