/*
 * Converts between frames and PNG data through libpng's simplified png_image interface. Writing
 * runs from a Screen through composeFrame to a Frame, then through encodePng to bytes in memory,
 * and a file is touched only after encoding has succeeded. Reading goes the other way, to plain
 * RGB triples, which findDifferentPixel compares with a frame through the palette. Failures are
 * passed up as a false or empty result with the reason in error.
 */
#include "platform/png_file.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/atomic_file.h"

namespace platform {

namespace {

// The frame as an indexed PNG in memory; false with the reason in error.
bool encodePng(const Frame& frame, std::vector<uint8_t>& bytes, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = kPalette.size();
  png_byte colourMap[kPalette.size() * 3];
  for (size_t i = 0; i < kPalette.size(); ++i) {
    colourMap[3 * i] = kPalette[i].red;
    colourMap[3 * i + 1] = kPalette[i].green;
    colourMap[3 * i + 2] = kPalette[i].blue;
  }
  png_alloc_size_t size = 0;
  // The first call produces no bytes and just reports the size needed, so that the second can
  // write into a buffer of that size.
  bool encoded =
      png_image_write_get_memory_size(image, size, 0, frame.pixels, kScreenWidth, colourMap) != 0;
  if (encoded) {
    bytes.resize(size);
    encoded = png_image_write_to_memory(&image, bytes.data(), &size, 0, frame.pixels, kScreenWidth,
                                        colourMap) != 0;
    // size now holds the number of bytes written, so the vector ends where the PNG does.
    bytes.resize(size);
  }
  if (!encoded) error = image.message;
  png_image_free(&image);
  return encoded;
}

}  // namespace

bool writePng(const std::string& path, const Frame& frame, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!encodePng(frame, bytes, error)) return false;
  error = replaceFile(path, bytes);
  return error.empty();
}

bool encodeScreenPng(const Screen& screen, std::vector<uint8_t>& bytes, std::string& error) {
  // A frame takes a byte for each of 640 x 350 pixels, 224000 in all, which the heap allocation
  // keeps off the stack.
  auto frame = std::make_unique<Frame>();
  composeFrame(screen, false, *frame);
  return encodePng(*frame, bytes, error);
}

bool saveScreenPng(const std::string& path, const Screen& screen, std::string& error) {
  auto frame = std::make_unique<Frame>();
  composeFrame(screen, false, *frame);
  return writePng(path, *frame, error);
}

std::string saveScreenshot(const std::string& directory, const Screen& screen, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!encodeScreenPng(screen, bytes, error)) return "";
  const auto nameOf = [&](int number) {
    char name[32];
    std::snprintf(name, sizeof name, "screenshot-%03d.png", number);
    return directory.empty() ? std::string(name) : directory + "/" + name;
  };
  // The picture is written whole under a temporary name and then linked to
  // the first free name, so that no existing file is touched.
  AtomicFile file;
  if (!beginAtomicFile(file, nameOf(1)).empty() || !appendAtomicFile(file, bytes).empty()) {
    error = "cannot create " + nameOf(1) + ": " + file.reason;
    return "";
  }
  for (int number = 1; number <= 999; ++number) {
    const std::string path = nameOf(number);
    // False with error still empty means that the name is taken, and the same temporary file is
    // offered under the next number. A reason in error ends the search, as another number would
    // not help.
    if (commitAtomicFileAsNew(file, path, error)) return path;
    if (!error.empty()) return "";
  }
  error = "screenshot-001.png to screenshot-999.png all exist";
  return "";
}

bool readPngRgb(const std::string& path, std::vector<uint8_t>& rgb, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = path + ": " + image.message;
    return false;
  }
  // Set after the header is read, because beginning the read fills in the file's own format; this
  // one asks libpng to convert to 8-bit RGB.
  image.format = PNG_FORMAT_RGB;
  if (image.width != kScreenWidth || image.height != kScreenHeight) {
    error = path + ": " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            ", not 640 x 350";
    // png_image_finish_read releases the reader itself, but this return comes before it, so the
    // reader is freed here.
    png_image_free(&image);
    return false;
  }
  rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    return false;
  }
  return true;
}

// x and y are the loop counters themselves, so on true they stand at the differing pixel, and on
// false they have run past the frame. A buffer that is too short counts as a difference at the
// first pixel it lacks. Pixel x = 2, y = 1 is looked up at byte (640 + 2) * 3 = 1926.
bool findDifferentPixel(const std::vector<uint8_t>& rgb, const Frame& frame, int& x, int& y) {
  for (y = 0; y < kScreenHeight; ++y) {
    for (x = 0; x < kScreenWidth; ++x) {
      const Rgb& want = kPalette[frame.pixels[y][x] & 15];
      const size_t at = (static_cast<size_t>(y) * kScreenWidth + x) * 3;
      if (at + 2 >= rgb.size() || rgb[at] != want.red || rgb[at + 1] != want.green ||
          rgb[at + 2] != want.blue)
        return true;
    }
  }
  return false;
}

}  // namespace platform
