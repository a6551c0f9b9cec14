// Little-endian reading and writing of the fixed-width fields that the file
// formats are made of. Files are built and taken apart field by field with
// these helpers, never by copying struct images.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace platform {

struct ByteWriter {
  std::vector<uint8_t> bytes;
};

inline void putUint8(ByteWriter& out, uint8_t value) {
  out.bytes.push_back(value);
}

inline void putInt8(ByteWriter& out, int8_t value) {
  putUint8(out, static_cast<uint8_t>(value));
}

inline void putUint16(ByteWriter& out, uint16_t value) {
  out.bytes.push_back(static_cast<uint8_t>(value & 0xFF));
  out.bytes.push_back(static_cast<uint8_t>(value >> 8));
}

inline void putInt16(ByteWriter& out, int16_t value) {
  putUint16(out, static_cast<uint16_t>(value));
}

inline void putUint32(ByteWriter& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.bytes.push_back(static_cast<uint8_t>(value >> shift));
}

inline void putFloat32(ByteWriter& out, float value) {
  putUint32(out, std::bit_cast<uint32_t>(value));
}

inline void putFloat64(ByteWriter& out, double value) {
  uint64_t bits = std::bit_cast<uint64_t>(value);
  for (int shift = 0; shift < 64; shift += 8)
    out.bytes.push_back(static_cast<uint8_t>(bits >> shift));
}

inline void putBytes(ByteWriter& out, const void* data, size_t size) {
  const auto* first = static_cast<const uint8_t*>(data);
  out.bytes.insert(out.bytes.end(), first, first + size);
}

// Reads fields from the front of a byte span. A read past the end fails: it
// returns false, leaves the destination untouched and uses up the rest of the
// bytes, so that every later read fails too.
struct ByteReader {
  std::span<const uint8_t> bytes;
  size_t position = 0;
};

inline size_t remaining(const ByteReader& in) {
  return in.position < in.bytes.size() ? in.bytes.size() - in.position : 0;
}

inline bool canRead(ByteReader& in, size_t size) {
  if (remaining(in) >= size) return true;
  in.position = in.bytes.size();
  return false;
}

inline bool getUint8(ByteReader& in, uint8_t& value) {
  if (!canRead(in, 1)) return false;
  value = in.bytes[in.position++];
  return true;
}

inline bool getInt8(ByteReader& in, int8_t& value) {
  uint8_t bits;
  if (!getUint8(in, bits)) return false;
  value = static_cast<int8_t>(bits);
  return true;
}

inline bool getUint16(ByteReader& in, uint16_t& value) {
  if (!canRead(in, 2)) return false;
  value = static_cast<uint16_t>(in.bytes[in.position] | in.bytes[in.position + 1] << 8);
  in.position += 2;
  return true;
}

inline bool getInt16(ByteReader& in, int16_t& value) {
  uint16_t bits;
  if (!getUint16(in, bits)) return false;
  value = static_cast<int16_t>(bits);
  return true;
}

inline bool getUint32(ByteReader& in, uint32_t& value) {
  if (!canRead(in, 4)) return false;
  uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = bits << 8 | in.bytes[in.position + i];
  value = bits;
  in.position += 4;
  return true;
}

inline bool getFloat32(ByteReader& in, float& value) {
  uint32_t bits;
  if (!getUint32(in, bits)) return false;
  value = std::bit_cast<float>(bits);
  return true;
}

inline bool getFloat64(ByteReader& in, double& value) {
  if (!canRead(in, 8)) return false;
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | in.bytes[in.position + i];
  value = std::bit_cast<double>(bits);
  in.position += 8;
  return true;
}

inline bool getBytes(ByteReader& in, void* data, size_t size) {
  if (!canRead(in, size)) return false;
  std::memcpy(data, in.bytes.data() + in.position, size);
  in.position += size;
  return true;
}

}  // namespace platform
