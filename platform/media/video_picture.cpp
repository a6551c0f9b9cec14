/*
 * Paints a frame of palette indices into an FFmpeg picture at twice its width and height.
 * fillVideoPicture chooses by pixel format between copying indices and writing YUV planes from a
 * table computed once. Both ways skip rows that equal the previous frame's, so the picture must
 * still hold that frame when previous is given; null paints every row.
 */
#include "platform/media/video_picture.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

struct Yuv {
  uint8_t y, u, v;
};

// BT.709 in limited range. A doubled pixel covers exactly one chroma sample,
// so every colour keeps its own chroma.
std::array<Yuv, 16> yuvPalette() {
  std::array<Yuv, 16> table{};
  for (size_t i = 0; i < kPalette.size(); ++i) {
    const double r = kPalette[i].red / 255.0;
    const double g = kPalette[i].green / 255.0;
    const double b = kPalette[i].blue / 255.0;
    const double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    // Luma spans 16 to 235: black gives 16, white 16 + 219.
    table[i].y = static_cast<uint8_t>(std::lround(16 + 219 * luma));
    // The divisors are 2 * (1 - 0.0722) and 2 * (1 - 0.2126), which scale the differences to
    // -0.5..0.5; pure blue thus gets u = 128 + 112 = 240.
    table[i].u = static_cast<uint8_t>(std::lround(128 + 224 * (b - luma) / 1.8556));
    table[i].v = static_cast<uint8_t>(std::lround(128 + 224 * (r - luma) / 1.5748));
  }
  return table;
}

const std::array<Yuv, 16> kYuv = yuvPalette();

bool sameRow(const Frame& frame, const Frame* previous, int y) {
  return previous != nullptr &&
         std::memcmp(frame.pixels[y], previous->pixels[y], sizeof frame.pixels[y]) == 0;
}

void fillYuv(AVFrame& picture, const Frame& frame, const Frame* previous) {
  uint8_t lumaPair[16][2];
  for (int i = 0; i < 16; ++i) lumaPair[i][0] = lumaPair[i][1] = kYuv[i].y;
  for (int y = 0; y < kScreenHeight; ++y) {
    if (sameRow(frame, previous, y)) continue;
    // Screen row 10 fills luma rows 20 and 21 but only chroma row 10, as the chroma planes have
    // half the height. Steps use linesize because rows may be padded.
    uint8_t* luma0 = picture.data[0] + 2 * y * picture.linesize[0];
    uint8_t* blue = picture.data[1] + y * picture.linesize[1];
    uint8_t* red = picture.data[2] + y * picture.linesize[2];
    const uint8_t* row = frame.pixels[y];
    for (int x = 0; x < kScreenWidth; ++x) {
      // The mask keeps the index inside the 16-entry tables.
      const int index = row[x] & 15;
      std::memcpy(luma0 + 2 * x, lumaPair[index], 2);
      blue[x] = kYuv[index].u;
      red[x] = kYuv[index].v;
    }
    // The lower luma row repeats the upper one, without any padding.
    std::memcpy(luma0 + picture.linesize[0], luma0, 2 * kScreenWidth);
  }
}

void fillIndexed(AVFrame& picture, const Frame& frame, const Frame* previous) {
  for (int y = 0; y < kScreenHeight; ++y) {
    if (sameRow(frame, previous, y)) continue;
    uint8_t* row0 = picture.data[0] + 2 * y * picture.linesize[0];
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint8_t index = frame.pixels[y][x] & 15;
      row0[2 * x] = index;
      row0[2 * x + 1] = index;
    }
    std::memcpy(row0 + picture.linesize[0], row0, 2 * kScreenWidth);
  }
  // The palette entries are 0xAARRGGBB in the machine's byte order.
  auto* palette = reinterpret_cast<uint32_t*>(picture.data[1]);
  // The palette is written on each call, even if every row was skipped. Entries from 16 up stay
  // zero, as the masked indices never reach them.
  for (int i = 0; i < 256; ++i) palette[i] = 0;
  for (size_t i = 0; i < kPalette.size(); ++i) {
    // The top byte makes the colour opaque: red 170, green 85, blue 0 gives 0xFFAA5500.
    palette[i] = 0xFF000000u | static_cast<uint32_t>(kPalette[i].red) << 16 |
                 static_cast<uint32_t>(kPalette[i].green) << 8 | kPalette[i].blue;
  }
}

}  // namespace

void fillVideoPicture(AVFrame& picture, const Frame& frame, const Frame* previous) {
  if (picture.format == AV_PIX_FMT_PAL8) {
    fillIndexed(picture, frame, previous);
  } else {
    fillYuv(picture, frame, previous);
  }
}

}  // namespace platform
