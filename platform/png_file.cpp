#include "platform/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {

namespace {

bool writePngStream(std::FILE* file, const Frame& frame, std::string& error) {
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
  if (!png_image_write_to_stdio(&image, file, 0, frame.pixels, kScreenWidth, colourMap)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

// Closes the file and removes it when it could not be completed.
bool closeFile(std::FILE* file, bool ok, const std::string& path, std::string& error) {
  if (std::fclose(file) != 0 && ok) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    ok = false;
  }
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace

bool writePng(const std::string& path, const Frame& frame, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  return closeFile(file, writePngStream(file, frame, error), path, error);
}

bool saveScreenPng(const std::string& path, const Screen& screen, std::string& error) {
  auto frame = std::make_unique<Frame>();
  composeFrame(screen, false, *frame);
  return writePng(path, *frame, error);
}

std::string saveScreenshot(const std::string& directory, const Screen& screen, std::string& error) {
  auto frame = std::make_unique<Frame>();
  composeFrame(screen, false, *frame);
  for (int number = 1; number <= 999; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "screenshot-%03d.png", number);
    std::string path = directory.empty() ? name : directory + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wbx");  // exclusive: never replaces a file
    if (!file) {
      if (errno == EEXIST) continue;
      error = "cannot create " + path + ": " + std::strerror(errno);
      return "";
    }
    if (!closeFile(file, writePngStream(file, *frame, error), path, error)) return "";
    return path;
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
  image.format = PNG_FORMAT_RGB;
  if (image.width != kScreenWidth || image.height != kScreenHeight) {
    error = path + ": " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            ", not 640 x 350";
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
