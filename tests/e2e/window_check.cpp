// Compares what the window shows (an xwd dump of it) with the F12 screenshot
// taken at the same moment: the picture at the 4:3 shape, as large as fits
// and centred, each window pixel showing the screenshot pixel under its
// centre, black around it.
// Usage: e2e_window_check <screenshot.png> <window.xwd>
// Exit status 0 when every pixel matches; otherwise 1, with the first
// differing pixel on stderr.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "platform/screen.h"

namespace {

struct Dump {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int bytesPerLine = 0;
  bool mostSignificantFirst = false;
  uint32_t masks[3] = {};
  size_t pixelsAt = 0;
  std::vector<uint8_t> bytes;
};

uint32_t bigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// Reads an xwd file of a true-colour window (ZPixmap, 24 or 32 bits a pixel).
bool readDump(const std::string& path, Dump& dump, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  dump.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (dump.bytes.size() < 100) {
    error = path + ": not an xwd file";
    return false;
  }
  auto field = [&](int index) { return bigEndian32(dump.bytes, static_cast<size_t>(index) * 4); };
  const uint32_t headerSize = field(0);
  dump.width = static_cast<int>(field(4));
  dump.height = static_cast<int>(field(5));
  dump.mostSignificantFirst = field(7) != 0;
  dump.bitsPerPixel = static_cast<int>(field(11));
  dump.bytesPerLine = static_cast<int>(field(12));
  for (int i = 0; i < 3; ++i) dump.masks[i] = field(14 + i);
  dump.pixelsAt = headerSize + size_t{field(19)} * 12;
  if (field(1) != 7 || field(2) != 2 || (dump.bitsPerPixel != 32 && dump.bitsPerPixel != 24) ||
      dump.pixelsAt + size_t(dump.bytesPerLine) * size_t(dump.height) > dump.bytes.size()) {
    error = path + ": not a true-colour ZPixmap xwd file";
    return false;
  }
  return true;
}

// The colour at (x, y) as 8-bit red, green and blue in one number 0xRRGGBB.
uint32_t dumpColour(const Dump& dump, int x, int y) {
  const int bytes = dump.bitsPerPixel / 8;
  const size_t at =
      dump.pixelsAt + size_t(y) * size_t(dump.bytesPerLine) + size_t(x) * size_t(bytes);
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    const uint32_t byte = dump.bytes[at + size_t(i)];
    value |= dump.mostSignificantFirst ? byte << (8 * (bytes - 1 - i)) : byte << (8 * i);
  }
  uint32_t colour = 0;
  for (const uint32_t mask : dump.masks) {
    int shift = 0;
    while (shift < 32 && !((mask >> shift) & 1)) ++shift;
    colour = colour << 8 | ((value & mask) >> shift & 0xFF);
  }
  return colour;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: e2e_window_check <screenshot.png> <window.xwd>\n");
    return 2;
  }
  std::vector<uint8_t> shot;
  std::string error;
  Dump dump;
  if (!platform::readPngRgb(argv[1], shot, error) || !readDump(argv[2], dump, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const int64_t width = dump.width;
  const int64_t height = dump.height;
  int64_t pictureWidth = width;
  int64_t pictureHeight = height;
  if (width * 3 > height * 4) {
    pictureWidth = height * 4 / 3;
  } else {
    pictureHeight = width * 3 / 4;
  }
  const int64_t left = (width - pictureWidth) / 2;
  const int64_t top = (height - pictureHeight) / 2;
  for (int y = 0; y < dump.height; ++y) {
    for (int x = 0; x < dump.width; ++x) {
      uint32_t expected = 0;
      if (x >= left && x < left + pictureWidth && y >= top && y < top + pictureHeight) {
        const int64_t frameX = (2 * (x - left) + 1) * platform::kScreenWidth / (2 * pictureWidth);
        const int64_t frameY = (2 * (y - top) + 1) * platform::kScreenHeight / (2 * pictureHeight);
        const size_t at = size_t(frameY * platform::kScreenWidth + frameX) * 3;
        expected = uint32_t{shot[at]} << 16 | uint32_t{shot[at + 1]} << 8 | shot[at + 2];
      }
      const uint32_t actual = dumpColour(dump, x, y);
      if (actual != expected) {
        std::fprintf(stderr, "%d x %d window: pixel (%d, %d) is %06x, expected %06x\n", dump.width,
                     dump.height, x, y, actual, expected);
        return 1;
      }
    }
  }
  return 0;
}
