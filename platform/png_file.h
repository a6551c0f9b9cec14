// Saving the frame as a 640 x 350 indexed PNG with the 16-colour palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/screen.h"

namespace platform {

// What the screen shows (without the text cursor) as PNG bytes. On failure
// returns false with the reason in error.
bool encodeScreenPng(const Screen& screen, std::vector<uint8_t>& bytes, std::string& error);
// Writes the frame to path (created or replaced whole, through a temporary
// file). On failure returns false with the reason in error.
bool writePng(const std::string& path, const Frame& frame, std::string& error);
// Composes what the screen shows (without the text cursor) and writes it.
bool saveScreenPng(const std::string& path, const Screen& screen, std::string& error);
// Writes the screen to the first free name screenshot-001.png ..
// screenshot-999.png in directory, never replacing a file; returns the path
// written, or an empty string with the reason in error.
std::string saveScreenshot(const std::string& directory, const Screen& screen, std::string& error);

// Reads a 640 x 350 PNG as 8-bit RGB triples, row by row. On failure returns
// false with the reason in error.
bool readPngRgb(const std::string& path, std::vector<uint8_t>& rgb, std::string& error);
// Finds the first pixel, row by row, where the RGB picture differs from the
// frame's palette colours; returns false when every pixel matches.
bool findDifferentPixel(const std::vector<uint8_t>& rgb, const Frame& frame, int& x, int& y);

}  // namespace platform
